/*
 * Builds the RGBA picture the canvas shows from the display's RGB565 frame, turning it a quarter
 * in landscape.
 */
#include "platform/web/web_frame.h"

#include "platform/key_mapping.h"

void FrameToRgba(const uint16_t* frame, int32_t width, int32_t height, bool landscape, std::vector<uint8_t>* rgba) {
  const int32_t pictureWidth = landscape ? height : width;
  const int32_t pictureHeight = landscape ? width : height;
  rgba->resize(static_cast<size_t>(pictureWidth) * pictureHeight * 4);
  uint8_t* out = rgba->data();
  for (int32_t y = 0; y < pictureHeight; ++y) {
    for (int32_t x = 0; x < pictureWidth; ++x, out += 4) {
      int32_t displayX = 0, displayY = 0;
      // The picture is walked in row order and the display pixel under each picture pixel is
      // fetched, so out advances 4 bytes per pixel.
      PictureToDisplay(landscape, height, x, y, &displayX, &displayY);
      const uint16_t pixel = frame[displayY * width + displayX];
      // Each 5- or 6-bit field is widened by copying its top bits into the low ones, so 0 stays 0
      // and the maximum becomes 255: red 31 gives 248 | 7 = 255.
      const uint32_t red = pixel >> 11, green = (pixel >> 5) & 0x3F, blue = pixel & 0x1F;
      out[0] = static_cast<uint8_t>(red << 3 | red >> 2);
      out[1] = static_cast<uint8_t>(green << 2 | green >> 4);
      out[2] = static_cast<uint8_t>(blue << 3 | blue >> 2);
      out[3] = 0xFF;
    }
  }
}
