// The browser build's keys, pointer positions and canvas pixels, checked natively.
#include <gtest/gtest.h>

#include <vector>

#include "platform/platform.h"
#include "platform/web/web_frame.h"
#include "platform/web/web_input.h"

namespace {

TEST(WebInput, KeyCodesMapAsOnTheDesktop) {
  struct Case {
    const char* code;
    uint16_t key;
  };
  const Case cases[] = {
      {"ArrowUp", DeviceKey::Up},      {"ArrowDown", DeviceKey::Down},   {"ArrowLeft", DeviceKey::Left},
      {"ArrowRight", DeviceKey::Right}, {"Enter", DeviceKey::Action},     {"NumpadEnter", DeviceKey::Action},
      {"Space", DeviceKey::Action},    {"ControlRight", DeviceKey::Action}, {"Digit1", DeviceKey::App1},
      {"KeyQ", DeviceKey::App2},       {"Tab", DeviceKey::App3},         {"Escape", DeviceKey::App4},
      {"Digit5", DeviceKey::App5},     {"F12", DeviceKey::App5},
      // Keys the game does not use stay the page's (reload, zoom, typing in the address bar).
      {"F5", 0}, {"KeyR", 0}, {"Digit6", 0}, {"AltLeft", 0}, {"", 0}, {"arrowup", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(DeviceKeyForKeyCode(c.code), c.key) << c.code;
}

TEST(WebInput, CanvasPositionsBecomePicturePixels) {
  struct Case {
    double x, y, cssWidth, cssHeight;
    bool inside;
    int32_t pictureX, pictureY;
  };
  const Case cases[] = {
      {0, 0, 480, 640, true, 0, 0},              // twice the size: two CSS pixels a pixel
      {479.9, 639.9, 480, 640, true, 239, 319},
      {241, 3, 480, 640, true, 120, 1},
      {480, 10, 480, 640, false, 0, 0},          // the right edge is past the last pixel
      {-0.5, 10, 480, 640, false, 0, 0},
      {10, 10, 0, 0, false, 0, 0},               // a canvas not laid out yet
      {100, 100, 240, 320, true, 100, 100},
  };
  for (const Case& c : cases) {
    int32_t x = -1, y = -1;
    EXPECT_EQ(CanvasToPicture(c.x, c.y, c.cssWidth, c.cssHeight, 240, 320, &x, &y), c.inside) << c.x << "," << c.y;
    if (c.inside) {
      EXPECT_EQ(x, c.pictureX) << c.x;
      EXPECT_EQ(y, c.pictureY) << c.y;
    }
  }
}

TEST(WebFrame, ColoursWidenAsTheScreenshotsDo) {
  const std::vector<uint16_t> frame = {0xF800, 0x07E0, 0x001F, 0x8410};
  std::vector<uint8_t> rgba;
  FrameToRgba(frame.data(), 2, 2, false, &rgba);
  const std::vector<uint8_t> expected = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 132, 130, 132, 255};
  EXPECT_EQ(rgba, expected);
}

TEST(WebFrame, LandscapeTurnsTheDisplayAQuarterClockwise) {
  // A 2 x 3 display, each pixel numbered; in landscape the picture is 3 x 2 and its pixel
  // (x, y) shows display pixel (y, 2 - x): the display's left column becomes the top row, read
  // from the bottom up.
  const int32_t width = 2, height = 3;
  std::vector<uint16_t> frame(width * height);
  for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint16_t>(i << 11);  // red = index
  std::vector<uint8_t> rgba;
  FrameToRgba(frame.data(), width, height, true, &rgba);
  ASSERT_EQ(rgba.size(), 3u * 2u * 4u);
  std::vector<int> shown;
  for (size_t i = 0; i < rgba.size(); i += 4) shown.push_back(rgba[i] >> 3);
  const std::vector<int> expected = {4, 2, 0, 5, 3, 1};
  EXPECT_EQ(shown, expected);
}

}  // namespace
