#pragma once
// A small equirectangular world map as an uncompressed TIFF, written for the viewer's tests.

#include <cstdint>
#include <vector>

namespace varnu::test {

// The colour of the test map at (x, y), 0x00RRGGBB: red grows to the east, green to the south.
inline std::uint32_t WorldMapTiffPixel(int x, int y, int samples) {
  const std::uint32_t r = (x * 29) & 0xFF, g = (y * 53 + 7) & 0xFF, b = (x + y * 3) & 0xFF;
  if (samples == 1) return r << 16 | r << 8 | r;
  return r << 16 | g << 8 | b;
}

// 8-bit samples per pixel (1, 3 or 4) in strips of rowsPerStrip rows.
inline std::vector<std::uint8_t> MakeWorldMapTiff(int width, int height, int samples, bool little,
                                                  int rowsPerStrip) {
  std::vector<std::uint8_t> out;
  auto put = [&](std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i)
      out.push_back(static_cast<std::uint8_t>(little ? v >> (8 * i) : v >> (8 * (n - 1 - i))));
  };
  auto at = [&](std::size_t pos, std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i)
      out[pos + i] = static_cast<std::uint8_t>(little ? v >> (8 * i) : v >> (8 * (n - 1 - i)));
  };
  out.push_back(little ? 'I' : 'M');
  out.push_back(little ? 'I' : 'M');
  put(42, 2);
  put(8, 4);
  const int strips = (height + rowsPerStrip - 1) / rowsPerStrip;
  struct Entry {
    std::uint16_t tag, type;
    std::uint32_t count, value;
  };
  std::vector<Entry> entries = {{256, 3, 1, std::uint32_t(width)},
                                {257, 3, 1, std::uint32_t(height)},
                                {258, 3, 1, 8},
                                {259, 3, 1, 1},
                                {262, 3, 1, samples == 1 ? 1u : 2u},
                                {273, 4, std::uint32_t(strips), 0},
                                {277, 3, 1, std::uint32_t(samples)},
                                {278, 3, 1, std::uint32_t(rowsPerStrip)},
                                {279, 4, std::uint32_t(strips), 0}};
  put(static_cast<std::uint32_t>(entries.size()), 2);
  std::vector<std::size_t> valuePos;
  for (const Entry& e : entries) {
    put(e.tag, 2);
    put(e.type, 2);
    put(e.count, 4);
    valuePos.push_back(out.size());
    if (e.type == 3 && e.count == 1) {
      put(e.value, 2);
      put(0, 2);
    } else {
      put(e.value, 4);
    }
  }
  put(0, 4);
  const std::size_t offsetsAt = out.size();
  for (int s = 0; s < strips; ++s) put(0, 4);
  const std::size_t countsAt = out.size();
  for (int s = 0; s < strips; ++s) put(0, 4);
  if (strips == 1) {
    // A single value sits in the entry itself.
    out.resize(offsetsAt);
  } else {
    at(valuePos[5], static_cast<std::uint32_t>(offsetsAt), 4);
    at(valuePos[8], static_cast<std::uint32_t>(countsAt), 4);
  }
  for (int s = 0; s < strips; ++s) {
    const std::size_t start = out.size();
    for (int y = s * rowsPerStrip; y < std::min(height, (s + 1) * rowsPerStrip); ++y)
      for (int x = 0; x < width; ++x) {
        const std::uint32_t p = WorldMapTiffPixel(x, y, samples);
        const std::uint8_t rgba[4] = {std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p),
                                      255};
        for (int k = 0; k < samples; ++k) out.push_back(rgba[k]);
      }
    const auto length = static_cast<std::uint32_t>(out.size() - start);
    if (strips == 1) {
      at(valuePos[5], static_cast<std::uint32_t>(start), 4);
      at(valuePos[8], length, 4);
    } else {
      at(offsetsAt + 4 * s, static_cast<std::uint32_t>(start), 4);
      at(countsAt + 4 * s, length, 4);
    }
  }
  return out;
}

}  // namespace varnu::test
