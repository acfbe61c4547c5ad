/*
 * Maps browser key codes and canvas positions to the device's keys and picture pixels, without
 * calling into the browser.
 */
#include "platform/web/web_input.h"

#include <cmath>

#include "platform/platform.h"

uint16_t DeviceKeyForKeyCode(std::string_view code) {
  struct Entry {
    std::string_view code;
    uint16_t key;
  };
  static constexpr Entry kKeys[] = {
      {"ArrowUp", DeviceKey::Up},       {"ArrowDown", DeviceKey::Down},     {"ArrowLeft", DeviceKey::Left},
      {"ArrowRight", DeviceKey::Right}, {"Enter", DeviceKey::Action},       {"NumpadEnter", DeviceKey::Action},
      {"Space", DeviceKey::Action},     {"ControlLeft", DeviceKey::Action}, {"ControlRight", DeviceKey::Action},
      {"Digit1", DeviceKey::App1},      {"Digit2", DeviceKey::App2},        {"KeyQ", DeviceKey::App2},
      {"Digit3", DeviceKey::App3},      {"Tab", DeviceKey::App3},           {"Digit4", DeviceKey::App4},
      {"Escape", DeviceKey::App4},      {"Digit5", DeviceKey::App5},        {"F12", DeviceKey::App5},
  };
  // This is a linear search over the table, where several codes share one device key; an unknown
  // code falls through to 0.
  for (const Entry& entry : kKeys) {
    if (entry.code == code) return entry.key;
  }
  return 0;
}

bool CanvasToPicture(double cssX, double cssY, double cssWidth, double cssHeight, int32_t pictureWidth,
                     int32_t pictureHeight, int32_t* x, int32_t* y) {
  // The tests are written as negations so that a NaN input fails each one and is rejected;
  // negative positions lie left of or above the canvas.
  if (!(cssWidth > 0) || !(cssHeight > 0) || !(cssX >= 0) || !(cssY >= 0)) return false;
  // CSS pixels are scaled to picture pixels and rounded down: on a canvas shown 480 wide for a
  // 240-wide picture, cssX 301 gives floor(150.5) = 150.
  const double pictureX = std::floor(cssX * pictureWidth / cssWidth);
  const double pictureY = std::floor(cssY * pictureHeight / cssHeight);
  // A position exactly on the right or bottom edge maps to pictureWidth or pictureHeight, which is
  // outside the picture.
  if (pictureX >= pictureWidth || pictureY >= pictureHeight) return false;
  *x = static_cast<int32_t>(pictureX);
  *y = static_cast<int32_t>(pictureY);
  return true;
}
