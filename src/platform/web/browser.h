// The few things the web back-end asks of the page, each a call into JavaScript. The page's
// loader (page/loader.js) sets up the canvas and the names used here.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace browser {

// Hands control back to the browser until it is about to paint the next frame (the program is
// paused meanwhile and goes on from here; see the Asyncify note in CMake).
void WaitForAnimationFrame();
// Milliseconds since the page opened, 32-bit, wrapping.
uint32_t Milliseconds();

// Puts `width` x `height` RGBA pixels on the canvas, sized to the picture and scaled by the
// largest whole factor that fits the page, with crisp pixels.
void ShowPicture(const uint8_t* rgba, int32_t width, int32_t height);
// Where the canvas is on the page: its left and top edges in the page's client coordinates
// and its size, in CSS pixels.
void CanvasBox(double* left, double* top, double* width, double* height);

// The page's saved items whose keys are plain names (letters and digits), as key and value.
std::vector<std::pair<std::string, std::string>> LocalStorageItems();
void SetLocalStorageItem(const std::string& key, const std::string& value);

// Offers the file at `path` of the in-memory file system to the player as a download named
// `name`.
void OfferDownload(const std::string& path, const std::string& name);

// Tells the page that the game has ended with `status`.
void ReportFinished(int status);

}  // namespace browser
