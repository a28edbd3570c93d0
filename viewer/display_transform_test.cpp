/*
 * Checks the settings file and the position mapping of the display transform. The file tests
 * compare the encoder and decoder with bytes laid out by hand, then read and save in a scoped data
 * folder. The mapping tests go from the choice of angle to worked positions, round trips in both
 * directions and the rounding of the integer forms. Tables of cases carry the expected values, and
 * the streamed values identify a failing row.
 */
#include "viewer/display_transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "foundation/paths.h"
#include "tests/test_support.h"

namespace {

using varnu::test::Put;
using varnu::test::ReadFileBytes;
using varnu::test::ScopedDataDir;
using varnu::test::WriteFileBytes;

constexpr double kDegree = std::numbers::pi / 180.0;

TransformDisplaySettings Custom(double angle, bool flipH = false, bool flipV = false) {
  // Positional initialisation follows the member order of the record: two flips, rotate on, the
  // reserved byte, the mode, the angle.
  return {std::uint8_t(flipH), std::uint8_t(flipV), 1, 0, kRotateCustomAngle, angle};
}

std::vector<unsigned char> FileWith(std::int32_t version, const TransformDisplaySettings& s) {
  // Four bytes of version and 16 of record. The layout is written out here without the encoder, so
  // that a shared mistake in encoding and decoding cannot cancel out; byte 7 stays zero.
  std::vector<unsigned char> bytes(20, 0);
  Put(bytes, 0, version);
  bytes[4] = s.flipHorizontal;
  bytes[5] = s.flipVertical;
  bytes[6] = s.rotate;
  Put(bytes, 8, s.rotationMode);
  Put(bytes, 12, s.customAngle);
  return bytes;
}

TEST(TransformDisplaySettings, FileLayoutAndVersion) {
  const TransformDisplaySettings s = Custom(-12.5, true, false);
  EXPECT_EQ(EncodeTransformDisplayFile(s), FileWith(0x1FFFF, s));
  EXPECT_EQ(DecodeTransformDisplayFile(FileWith(0x1FFFF, s)), s);
  // One above the accepted version, with an otherwise valid record, so only the version can cause
  // the refusal.
  EXPECT_FALSE(DecodeTransformDisplayFile(FileWith(0x20000, s)));
  std::vector<unsigned char> shortFile = FileWith(0x1FFFF, s);
  // At 19 bytes the file has a valid version but one byte too few for the record.
  shortFile.pop_back();
  EXPECT_FALSE(DecodeTransformDisplayFile(shortFile));
}

TEST(TransformDisplaySettings, ReadFallsBackAndSaveWritesBothFiles) {
  ScopedDataDir data;
  // Starts with non-default values, so the comparison after the failed read shows that the record
  // was really cleared.
  TransformDisplaySettings read = Custom(7.0);
  EXPECT_FALSE(ReadTransformDisplaySettings(read));  // no file
  EXPECT_EQ(read, TransformDisplaySettings{});

  const std::string common = GetObsDataPath(kTransformDisplayFile, false);
  const std::string own = GetObsDataPath(kTransformDisplayFile, true);
  WriteFileBytes(common, FileWith(0x20000, Custom(7.0)));
  EXPECT_FALSE(ReadTransformDisplaySettings(read));
  EXPECT_EQ(read, TransformDisplaySettings{});

  WriteFileBytes(common, FileWith(0x1FFFF, Custom(7.0)));
  // The flag is set while only the common file exists, which exercises the fallback in path
  // resolution.
  WriteObsFlag(kTransformDisplayFile, 1);
  ASSERT_TRUE(ReadTransformDisplaySettings(read));  // no observatory copy yet: the common one
  EXPECT_EQ(read, Custom(7.0));

  ASSERT_TRUE(SaveTransformDisplaySettings(Custom(-3.0, false, true)));
  EXPECT_EQ(ReadFileBytes(common), FileWith(0x1FFFF, Custom(-3.0, false, true)));
  EXPECT_EQ(ReadFileBytes(own), ReadFileBytes(common));
  // Only the common file changes to 1 degree. Reading -3 afterwards therefore proves that the
  // observatory's copy was used.
  WriteTransformDisplaySettings(false, Custom(1.0));
  ASSERT_TRUE(ReadTransformDisplaySettings(read));  // the flag prefers the observatory's copy
  EXPECT_EQ(read, Custom(-3.0, false, true));
}

TEST(TransformDisplaySettings, AngleSteps) {
  // The rows wrap past 360, below 0 and from more than a full turn below zero, and one stays in
  // range.
  struct Case {
    double angle, step, expected;
  } cases[] = {{350.0, 15.0, 5.0},
               {5.0, -15.0, 350.0},
               {0.0, -5.0, 355.0},
               {-400.0, 5.0, 325.0},
               {180.0, 5.0, 185.0}};
  for (const Case& c : cases)
    EXPECT_NEAR(StepCustomAngle(c.angle, c.step), c.expected, 1e-9) << c.angle << " " << c.step;
}

TEST(DisplayTransform, RotationAngleByMode) {
  // Both plates have the same rotation and differ only in parity, so differences in theta and
  // flipH come from the mirroring alone.
  const PlateOrientation plain{30.0, false}, mirrored{30.0, true};
  // A mirrored plate turned north up is flipped once more, against the user's flip.
  struct Case {
    TransformDisplaySettings settings;
    std::optional<PlateOrientation> plate;
    bool rotate;
    double thetaDegrees;
    bool flipH;
  } cases[] = {
      {{0, 0, 1, 0, kRotateNorthUp, 0.0}, plain, true, 150.0, false},
      {{0, 0, 1, 0, kRotateNorthUp, 0.0}, mirrored, true, -150.0, true},
      {{1, 0, 1, 0, kRotateNorthUp, 0.0}, mirrored, true, -150.0, false},
      {{1, 1, 1, 0, kRotateNorthUp, 0.0}, std::nullopt, false, 0.0, true},
      {Custom(-400.0), std::nullopt, true, -400.0, false},
      {Custom(20.0), mirrored, true, 20.0, false},
      {{0, 0, 1, 0, 5, 45.0}, plain, true, 0.0, false},
      {{0, 0, 0, 0, kRotateCustomAngle, 45.0}, mirrored, false, 0.0, false},
  };
  for (const Case& c : cases) {
    const TransformParams p = GetTransformParams(c.settings, c.plate);
    EXPECT_EQ(p.rotate, c.rotate) << c.thetaDegrees;
    // Theta keeps full turns, as with -400 degrees, so it is compared without reduction; only the
    // sine and cosine fold them away.
    EXPECT_NEAR(p.theta, c.thetaDegrees * kDegree, 1e-12);
    EXPECT_EQ(p.flipH, c.flipH) << c.thetaDegrees;
    EXPECT_EQ(p.flipV, c.settings.flipVertical != 0);
  }
  // -400 degrees acts as -40.
  const TransformParams far = GetTransformParams(Custom(-400.0), std::nullopt);
  EXPECT_NEAR(far.cosTheta, std::cos(-40.0 * kDegree), 1e-12);
  EXPECT_NEAR(far.sinTheta, std::sin(-40.0 * kDegree), 1e-12);
}

TEST(DisplayTransform, KnownPositions) {
  struct Case {
    TransformDisplaySettings settings;
    PixelPosition image, display;
  } cases[] = {
      {{}, {100.0, 50.0}, {100.0, 50.0}},
      {{1, 0, 0, 0, 0, 0.0}, {700.0, 40.0}, {300.0, 40.0}},
      {{0, 1, 0, 0, 0, 0.0}, {700.0, 40.0}, {700.0, 460.0}},
      {Custom(90.0), {510.0, 240.0}, {510.0, 260.0}},
      {Custom(90.0, true), {510.0, 240.0}, {490.0, 260.0}},
      {Custom(90.0, false, true), {510.0, 240.0}, {510.0, 240.0}},
      {Custom(-90.0), {510.0, 240.0}, {490.0, 240.0}},
  };
  for (const Case& c : cases) {
    // The centre is (500, 250). At 90 degrees (510, 240) lies 10 right and 10 above it, and lands
    // 10 right and 10 below, at (510, 260); a horizontal flip then makes that (490, 260).
    const DisplayTransform t = MakeDisplayTransform(c.settings, std::nullopt, 1000, 500);
    const PixelPosition d = t.ImageToDisplay(c.image);
    EXPECT_NEAR(d.x, c.display.x, 1e-9) << c.image.x;
    EXPECT_NEAR(d.y, c.display.y, 1e-9) << c.image.x;
  }
}

TEST(DisplayTransform, InverseReturnsThePointForEveryFlipAndAngle) {
  // Two of the points lie outside the frame, since the mapping does not clip.
  const PixelPosition points[] = {{0.0, 0.0}, {123.25, 456.5}, {-20.0, 999.0}, {1000.0, 7.75}};
  for (int flips = 0; flips < 4; ++flips)
    for (double angle : {0.0, 30.0, -400.0}) {
      // Bit 0 of the counter is the horizontal flip and bit 1 the vertical one, so 0 to 3 covers
      // all four combinations.
      const auto settings = Custom(angle, flips & 1, flips & 2);
      // The odd width puts the rotation centre at 500 and the flip axis at 500.5, so undoing the
      // steps in the wrong order would show up as an offset.
      const DisplayTransform t = MakeDisplayTransform(settings, std::nullopt, 1001, 640);
      for (const PixelPosition p : points) {
        const PixelPosition back = t.DisplayToImage(t.ImageToDisplay(p));
        EXPECT_NEAR(back.x, p.x, 1e-9) << flips << " " << angle;
        EXPECT_NEAR(back.y, p.y, 1e-9) << flips << " " << angle;
        // The opposite order is checked as well, so each function is shown to invert the other.
        const PixelPosition forth = t.ImageToDisplay(t.DisplayToImage(p));
        EXPECT_NEAR(forth.x, p.x, 1e-9) << flips << " " << angle;
        EXPECT_NEAR(forth.y, p.y, 1e-9) << flips << " " << angle;
      }
    }
}

TEST(DisplayTransform, IntegerFormsTruncateTowardZero) {
  // About (0, 0) with cos 0.6 and sin 0.8: (-1, 0) goes to (-0.6, -0.8), (-2, 0) to (-1.2, -1.6).
  const DisplayTransform t =
      MakeDisplayTransform(Custom(std::acos(0.6) / kDegree), std::nullopt, 1, 1);
  struct Case {
    FramePixel in, out;
    bool toDisplay;
  } cases[] = {{{-1, 0}, {0, 0}, true}, {{-2, 0}, {0, -1}, true}, {{2, 0}, {1, -1}, false}};
  // For (-2, 0), adding 0.5 to (-1.2, -1.6) gives (-0.7, -1.1), which truncates to (0, -1);
  // rounding down would give (-1, -2).
  for (const Case& c : cases) {
    const FramePixel p = c.toDisplay ? t.ImageToDisplay(c.in) : t.DisplayToImage(c.in);
    EXPECT_EQ(p.x, c.out.x) << c.in.x;
    EXPECT_EQ(p.y, c.out.y) << c.in.x;
  }
}

}  // namespace
