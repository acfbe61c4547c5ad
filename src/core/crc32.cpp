#include "core/crc32.h"

#include <array>

namespace {

// Eight tables, built at compile time and shared read-only by every extraction: table k gives
// the effect of a byte followed by k zero bytes, so eight bytes are folded in at once. The CRC
// of every entry is checked, and byte by byte it was a quarter of a pack test's time.
using CrcTables = std::array<std::array<uint32_t, 256>, 8>;

constexpr CrcTables MakeCrcTables() {
  CrcTables tables{};
  for (uint32_t value = 0; value < 256; ++value) {
    uint32_t c = value;
    for (int round = 0; round < 8; ++round) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    tables[0][value] = c;
  }
  for (uint32_t value = 0; value < 256; ++value) {
    for (size_t k = 1; k < 8; ++k) {
      const uint32_t previous = tables[k - 1][value];
      tables[k][value] = tables[0][previous & 0xFF] ^ (previous >> 8);
    }
  }
  return tables;
}

constexpr CrcTables kCrcTables = MakeCrcTables();

uint32_t Load32(const uint8_t* at) {
  return static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) | (static_cast<uint32_t>(at[2]) << 16) |
         (static_cast<uint32_t>(at[3]) << 24);
}

}  // namespace

uint32_t Crc32(uint32_t crc, const uint8_t* bytes, size_t count) {
  const auto& t = kCrcTables;
  for (; count >= 8; count -= 8, bytes += 8) {
    const uint32_t low = Load32(bytes) ^ crc;
    const uint32_t high = Load32(bytes + 4);
    crc = t[7][low & 0xFF] ^ t[6][(low >> 8) & 0xFF] ^ t[5][(low >> 16) & 0xFF] ^ t[4][low >> 24] ^
          t[3][high & 0xFF] ^ t[2][(high >> 8) & 0xFF] ^ t[1][(high >> 16) & 0xFF] ^ t[0][high >> 24];
  }
  for (; count > 0; --count, ++bytes) crc = t[0][(crc ^ *bytes) & 0xFF] ^ (crc >> 8);
  return crc;
}
