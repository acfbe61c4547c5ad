// How the browser's keys and pointer positions become the device's keys and stylus positions.
// Plain functions without the browser, so that the native tests check them too.
#pragma once

#include <cstdint>
#include <string_view>

// The device key for a KeyboardEvent.code (the physical key, whatever the keyboard layout), or
// 0 for keys the game does not use, which the page keeps. The same map as the desktop's: arrows;
// Enter, Space or Ctrl = action; 1-5 = the application buttons; Q = next weapon, Tab = map,
// Esc = menu, F12 = screenshot.
uint16_t DeviceKeyForKeyCode(std::string_view code);

// A position on the canvas in CSS pixels (the canvas shown `cssWidth` x `cssHeight`) to the
// picture pixel under it, for a picture of `pictureWidth` x `pictureHeight`. False when the
// position is outside the picture or the canvas has no size.
bool CanvasToPicture(double cssX, double cssY, double cssWidth, double cssHeight, int32_t pictureWidth,
                     int32_t pictureHeight, int32_t* x, int32_t* y);
