#pragma once
// For the calibration tests: 16-bit (or 32-bit float) FITS lights and masters with the cards a
// calibration reads, and the pixels of a written result.

#include <cstdint>
#include <string>
#include <vector>

#include "imagemodel/fits_pixel_reader.h"
#include "imagemodel/fits_test_files.h"
#include "tests/test_support.h"

namespace caltest {

struct FitsSpec {
  int width = 20, height = 15;
  std::vector<double> pixels;  // width x height, or empty for value everywhere
  double value = 0.0;
  std::vector<std::string> cards;  // "KEY=VALUE", value as it stands
  bool real = false;               // BITPIX -32 instead of 16
};

inline std::string WriteFits(const std::string& path, const FitsSpec& s) {
  using namespace varnu::test;
  std::vector<std::string> more;
  if (!s.real) more = {FitsCardText("BZERO", "32768"), FitsCardText("BSCALE", "1")};
  for (const std::string& c : s.cards) {
    const auto eq = c.find('=');
    more.push_back(FitsCardText(c.substr(0, eq), c.substr(eq + 1)));
  }
  std::vector<unsigned char> bytes =
      FitsHeaderBytes(ImageCards(s.real ? -32 : 16, s.width, s.height, more));
  const std::size_t n = static_cast<std::size_t>(s.width) * s.height;
  std::vector<std::int16_t> ints(n);
  std::vector<float> reals(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double v = s.pixels.empty() ? s.value : s.pixels[i];
    ints[i] = static_cast<std::int16_t>(static_cast<int>(v) - 32768);
    reals[i] = static_cast<float>(v);
  }
  Append(bytes, s.real ? FitsDataBytes(reals) : FitsDataBytes(ints));
  WriteFileBytes(path, bytes);
  return path;
}

// A light of the default size: 60 s at -10 C, every pixel value, optional filter.
inline FitsSpec Light(double value, const std::string& filter = {}) {
  FitsSpec s;
  s.value = value;
  s.cards = {"EXPTIME=60.0", "CCD-TEMP=-10.0", "DATE-OBS='2024-03-01T20:00:00'"};
  if (!filter.empty()) s.cards.push_back("FILTER='" + filter + "'");
  return s;
}

inline std::vector<std::uint16_t> ReadPixels(const std::string& path) {
  FitsPixelReader reader;
  if (!reader.Open(path)) return {};
  std::vector<std::uint16_t> out(static_cast<std::size_t>(reader.width()) * reader.height());
  reader.CopyTo16(out);
  return out;
}

}  // namespace caltest
