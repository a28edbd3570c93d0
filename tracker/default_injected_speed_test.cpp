#include "tracker/default_injected_speed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "imagemodel/fits_test_files.h"
#include "tests/test_support.h"

namespace {

using namespace varnu::test;

constexpr double kScale = 1.5;  // arcseconds per pixel
constexpr double kRotation = 30.0;

std::string Fixed(double v) {
  char text[40];
  std::snprintf(text, sizeof text, "%.12E", v);
  return text;
}

// A 64 x 48 file with its exposure card (none when empty), plate-solved when asked.
std::string WriteFile(const TempDir& dir, const std::string& name,
                      const std::vector<std::string>& exposureCards, bool solved) {
  std::vector<std::string> cards = exposureCards;
  if (solved) {
    const double s = kScale / 3600.0, a = kRotation * std::numbers::pi / 180.0;
    cards.push_back(FitsCardText("CTYPE1", "'RA---TAN'"));
    cards.push_back(FitsCardText("CTYPE2", "'DEC--TAN'"));
    cards.push_back(FitsCardText("CRVAL1", "150.0"));
    cards.push_back(FitsCardText("CRVAL2", "20.0"));
    cards.push_back(FitsCardText("CRPIX1", "32.0"));
    cards.push_back(FitsCardText("CRPIX2", "24.0"));
    cards.push_back(FitsCardText("CD1_1", Fixed(-s * std::cos(a))));
    cards.push_back(FitsCardText("CD1_2", Fixed(s * std::sin(a))));
    cards.push_back(FitsCardText("CD2_1", Fixed(s * std::sin(a))));
    cards.push_back(FitsCardText("CD2_2", Fixed(s * std::cos(a))));
  }
  std::vector<unsigned char> bytes = FitsHeaderBytes(ImageCards(16, 64, 48, cards));
  Append(bytes, FitsDataBytes(std::vector<std::int16_t>(64 * 48, 100)));
  const std::string path = dir.str() + "/" + name;
  WriteFileBytes(path, bytes);
  return path;
}

TEST(DefaultInjectedSpeed, OnePixelPerMedianExposure) {
  TempDir dir;
  const std::string a = FitsCardText("EXPTIME", "30.0"), b = FitsCardText("EXPTIME", "90.0"),
                    c = FitsCardText("EXPOSURE", "45.0");
  const std::string solved30 = WriteFile(dir, "a.fits", {a}, true);
  const std::string plain90 = WriteFile(dir, "b.fits", {b}, false);
  const std::string plain45 = WriteFile(dir, "c.fits", {c}, false);
  const std::string unsolved = WriteFile(dir, "d.fits", {a}, false);
  const std::string solvedNoTime = WriteFile(dir, "e.fits", {}, true);
  // |det CD| = scale^2 whatever the rotation: 60 s x 1.5" / 45 s median exposure.
  const double handSpeed = 60.0 * kScale / 45.0;
  const struct {
    const char* name;
    std::vector<std::string> paths;
    double pixels, speed;
  } cases[] = {
      {"median of three", {solved30, plain90, plain45}, 1.0, handSpeed},
      {"two pixels", {solved30, plain90, plain45}, 2.0, 2.0 * handSpeed},
      {"one file", {solved30}, 1.0, 60.0 * kScale / 30.0},
      {"first unsolved", {unsolved, solved30, plain90}, 1.0, 0.0},
      {"no exposure", {solvedNoTime}, 1.0, 0.0},
      {"no files", {}, 1.0, 0.0},
  };
  for (const auto& t : cases)
    EXPECT_NEAR(DefaultInjectedSpeed(t.paths, t.pixels), t.speed, 1e-4 * t.speed) << t.name;
}

}  // namespace
