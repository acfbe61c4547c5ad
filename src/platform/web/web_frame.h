// The display's frame as the canvas shows it: 8-bit RGBA pixels of the picture the player sees.
#pragma once

#include <cstdint>
#include <vector>

// Converts the 240 x 320 portrait frame (16-bit RGB565, rows of `width` pixels) to RGBA bytes,
// each channel widened by repeating its top bits as the PNG screenshots do. In landscape the
// picture is the display turned a quarter clockwise (320 x 240): picture pixel (x, y) shows
// display pixel (y, height - 1 - x). `rgba` is resized to the picture.
void FrameToRgba(const uint16_t* frame, int32_t width, int32_t height, bool landscape, std::vector<uint8_t>* rgba);
