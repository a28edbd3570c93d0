#pragma once
// Frames of a mutual event for tests: a target moving one pixel a frame with a dip in frames 3
// and 4, a fixed reference and a sky of 500, written as 16-bit FITS files with DATE-OBS.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/time_conversions.h"
#include "imagemodel/fits_test_files.h"
#include "tests/test_support.h"

namespace varnu::test {

inline constexpr int kPhemuFrameWidth = 100, kPhemuFrameHeight = 80;
inline constexpr double kPhemuFirstTime = 1700000000.0;

// Target moving one pixel a frame with a dip in frames 3 and 4, a fixed reference, sky 500.
inline std::vector<std::uint16_t> EventFrame(int k) {
  const double tx = 30.0 + k, ty = 40.0, rx = 70.0, ry = 50.0;
  const double depth = (k == 3 || k == 4) ? 0.5 : 1.0;
  std::vector<std::uint16_t> pixels(kPhemuFrameWidth * kPhemuFrameHeight);
  for (int y = 0; y < kPhemuFrameHeight; ++y)
    for (int x = 0; x < kPhemuFrameWidth; ++x) {
      const auto g = [&](double cx, double cy, double a) {
        return a * std::exp(-((x + 0.5 - cx) * (x + 0.5 - cx) + (y + 0.5 - cy) * (y + 0.5 - cy)) /
                            (2 * 1.6 * 1.6));
      };
      pixels[y * kPhemuFrameWidth + x] =
          static_cast<std::uint16_t>(std::lround(500 + g(tx, ty, 8000 * depth) + g(rx, ry, 6000)));
    }
  return pixels;
}

inline std::string DateObs(double t) {
  const auto whole = static_cast<std::int64_t>(t);
  const std::tm* c = TimeToCalendarUtc(&whole);
  char text[64];
  std::snprintf(text, sizeof text, "'%04d-%02d-%02dT%02d:%02d:%02d'", c->tm_year + 1900,
                c->tm_mon + 1, c->tm_mday, c->tm_hour, c->tm_min, c->tm_sec);
  return text;
}

inline void WriteFits(const std::filesystem::path& path, int w, int h, double t,
                      const std::vector<std::uint16_t>& pixels) {
  std::vector<std::int16_t> samples;
  for (std::uint16_t p : pixels) samples.push_back(static_cast<std::int16_t>(p - 32768));
  std::vector<unsigned char> bytes = FitsHeaderBytes(
      ImageCards(16, w, h,
                 {FitsCardText("BZERO", "32768"), FitsCardText("BSCALE", "1"),
                  FitsCardText("DATE-OBS", DateObs(t)), FitsCardText("EXPTIME", "30.0")}));
  Append(bytes, FitsDataBytes(samples));
  WriteFileBytes(path.string(), bytes);
}

}  // namespace varnu::test
