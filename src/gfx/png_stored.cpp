// The PNG writer of the browser build, which has no libpng: the same pictures, their pixel data
// kept in stored (uncompressed) deflate blocks. A screenshot is about 230 kB instead of 30 kB,
// and only scripted runs write them there.
#include "gfx/png.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/crc32.h"
#include "core/wide_string.h"
#include "gfx/colour.h"

namespace {

constexpr uint32_t kLargestStoredBlock = 65535;
constexpr uint32_t kAdlerModulus = 65521;

void Put32(std::vector<uint8_t>* out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<uint8_t>(value >> shift));
}

void PutChunk(std::vector<uint8_t>* out, const char* type, const std::vector<uint8_t>& data) {
  Put32(out, static_cast<uint32_t>(data.size()));
  const size_t typeAt = out->size();
  out->insert(out->end(), type, type + 4);
  out->insert(out->end(), data.begin(), data.end());
  Put32(out, ~Crc32(kCrc32Start, out->data() + typeAt, out->size() - typeAt));
}

// The rows as PNG wants them: a filter byte (0, none), then 8-bit RGB.
std::vector<uint8_t> Scanlines(const Surface& source) {
  std::vector<uint8_t> raw;
  raw.reserve(static_cast<size_t>(source.height) * (1 + source.width * 3));
  for (uint32_t y = 0; y < source.height; ++y) {
    raw.push_back(0);
    const uint16_t* in = source.Row(y);
    for (uint32_t x = 0; x < source.width; ++x) {
      const Rgb888 colour = Rgb565To888(in[x]);
      raw.insert(raw.end(), {colour.red, colour.green, colour.blue});
    }
  }
  return raw;
}

// A zlib stream of stored blocks around `raw`.
std::vector<uint8_t> StoredZlib(const std::vector<uint8_t>& raw) {
  std::vector<uint8_t> out = {0x78, 0x01};
  size_t at = 0;
  do {
    const uint32_t length = static_cast<uint32_t>(std::min<size_t>(raw.size() - at, kLargestStoredBlock));
    const bool last = at + length == raw.size();
    out.push_back(last ? 1 : 0);
    out.push_back(static_cast<uint8_t>(length));
    out.push_back(static_cast<uint8_t>(length >> 8));
    out.push_back(static_cast<uint8_t>(~length));
    out.push_back(static_cast<uint8_t>(~length >> 8));
    out.insert(out.end(), raw.begin() + at, raw.begin() + at + length);
    at += length;
  } while (at < raw.size());
  uint32_t a = 1, b = 0;
  for (uint8_t byte : raw) {
    a = (a + byte) % kAdlerModulus;
    b = (b + a) % kAdlerModulus;
  }
  Put32(&out, b << 16 | a);
  return out;
}

}  // namespace

bool SavePng(const Surface& source, const char16_t* path) {
  if (!source.HasPixels() || source.width == 0 || source.height == 0 || path == nullptr) return false;
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  Put32(&header, source.width);
  Put32(&header, source.height);
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, deflate, no interlace
  PutChunk(&png, "IHDR", header);
  PutChunk(&png, "IDAT", StoredZlib(Scanlines(source)));
  PutChunk(&png, "IEND", {});

  const std::string fileName = Utf8FromWide(path);
  FILE* file = std::fopen(fileName.c_str(), "wb");
  if (file == nullptr) return false;
  bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
  if (std::fclose(file) != 0) written = false;
  if (!written) std::remove(fileName.c_str());
  return written;
}
