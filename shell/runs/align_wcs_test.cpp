/*
 * Tests AlignWCS on synthetic star fields whose plate solutions are known exactly. Each test adds
 * frames to a SolvedFramesRun, loads them, and calls RunAlign, which executes the alignment on the
 * run thread; the test then checks the reference index, the log, the pixels and the saving flags.
 * Star positions are built so that an aligned frame must show its stars where the reference has
 * them. The parameterised tests go through the CPU and the OpenCL path with the same expectations,
 * apart from the reference's own log line.
 */
#include "astrometry/align_wcs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "astrometry/align_settings.h"
#include "astrometry/sep_positions.h"
#include "shell/runs/solved_frames_run.h"

namespace {

using namespace varnu::test;

constexpr int kSize = 160;
constexpr double kSky = 1000.0;
const double kCentre = kSize / 2.0;

// Serves both as a star's pixel position and as the shift of a whole frame.
struct Offset {
  int dx, dy;
};

// Stars of the reference geometry, every 30 pixels from (30, 30).
std::vector<Offset> StarPixels() {
  std::vector<Offset> stars;
  // The 16 stars form a 4 x 4 grid: i = 6 gives column 2, row 1, so (90, 60), and the last star is
  // at (120, 120). That leaves room for the shifts used here and for the centroid box inside 160
  // pixels.
  for (int i = 0; i < 16; ++i) stars.push_back({30 + 30 * (i % 4), 30 + 30 * (i / 4)});
  return stars;
}

// The star field moved by shift, or turned by 180 degrees about the image centre.
TestFrame Field(Offset shift, bool turned, double sigma, unsigned seed) {
  std::vector<TestStar> stars;
  for (const Offset s : StarPixels()) {
    // Half a turn maps pixel x to 159 - x, so the star at 30 lands on 129. The shift is not
    // applied in this branch.
    if (turned)
      stars.push_back({kSize - 1.0 - s.dx, kSize - 1.0 - s.dy, 3000.0});
    else
      stars.push_back({double(s.dx + shift.dx), double(s.dy + shift.dy), 3000.0});
  }
  return StarField(kSize, kSize, stars, seed, sigma, kSky, 5.0);
}

// A solution that follows the pixels: the reference point moves with them.
TanHeader Tan(Offset shift, bool turned = false, bool marked = false) {
  TanHeader tan{kCentre + shift.dx, kCentre + shift.dy};
  // Negating both diagonal terms of the matrix is a rotation by 180 degrees, not a mirror image; a
  // mirror would change only one sign.
  if (turned) tan.cd11 = -tan.cd11, tan.cd22 = -tan.cd22;
  tan.markedReference = marked;
  return tan;
}

struct Position {
  double x, y;
};

// The light-weighted centre of the 9 x 9 box around (x, y).
Position Centroid(const std::vector<std::uint16_t>& pixels, int x, int y) {
  // The whole box must lie inside the frame, because the indices are not checked. A box without
  // light gives 0/0, a NaN, which makes the EXPECT_NEAR of the caller fail.
  double sum = 0.0, sx = 0.0, sy = 0.0;
  for (int v = y - 4; v <= y + 4; ++v)
    for (int u = x - 4; u <= x + 4; ++u) {
      // Pixels up to 20 above the sky weigh nothing, so the background does not pull the centre
      // towards the middle of the box. A pixel of 1050 weighs 30.
      const double w = std::max(0.0, pixels[std::size_t(v) * kSize + u] - kSky - 20.0);
      sum += w, sx += w * u, sy += w * v;
    }
  return {sx / sum, sy / sum};
}

// Every star of frame k lies within 0.1 pixel of the same star of the reference frame.
void ExpectStarsOnTheReference(const SolvedFramesRun& run, int k, int reference, Offset at) {
  // The shift in at is the reference's own. Both frames are measured in the same boxes, so a star
  // left at its old place shows up as a difference.
  const auto aligned = run.Pixels(k), expected = run.Pixels(reference);
  for (const Offset s : StarPixels()) {
    const Position a = Centroid(aligned, s.dx + at.dx, s.dy + at.dy);
    const Position e = Centroid(expected, s.dx + at.dx, s.dy + at.dy);
    EXPECT_NEAR(a.x, e.x, 0.1) << "frame " << k << " star " << s.dx << ", " << s.dy;
    EXPECT_NEAR(a.y, e.y, 0.1) << "frame " << k << " star " << s.dx << ", " << s.dy;
  }
}

// The log without the stopwatch line, which must be there.
std::vector<std::string> LogWithoutTiming(const SolvedFramesRun& run) {
  std::vector<std::string> lines;
  // The elapsed time varies, so the line is recognised by its two ends and counted. Exactly one is
  // required, which means this helper suits only runs that get as far as the stopwatch line.
  int timing = 0;
  for (const std::string& line : run.window.logLines) {
    if (line.starts_with("AlignWCS: [End stopwatch] Elapsed=[") && line.ends_with("] ms"))
      ++timing;
    else
      lines.push_back(line);
  }
  EXPECT_EQ(timing, 1);
  return lines;
}

// Returns what AlignWCS returned and passes the reference index through. The lambda captures
// locals by reference, so it has to be finished when OnRunThread returns. The overrides hook lets
// the dialog's command-line request change the settings that AlignWCS works with.
bool RunAlign(SolvedFramesRun& run, std::int32_t& referenceIndex) {
  bool result = false;
  run.OnRunThread([&] {
    AlignWcsContext context(run.main, run.main, run.main.SkyBackground());
    context.overrides = [&run](AlignSettings& s) { run.main.ApplyAlignOverrides(s); };
    result = AlignWCS(context, referenceIndex);
  });
  return result;
}

// The parameter is true for OpenCL and false for the CPU.
class AlignWcsModes : public ::testing::TestWithParam<bool> {};

INSTANTIATE_TEST_SUITE_P(CpuAndOpenCl, AlignWcsModes, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "OpenCl" : "Cpu"; });

// No frame is marked as reference, so the choice falls to sharpness: frame 2 has the narrowest
// stars, 1.2 against 1.8. The shifts are (0, 0), (5, -3) and (10, -6), so the frames have to move
// onto the last one.
TEST_P(AlignWcsModes, AlignsEveryFrameOntoTheSharpestOne) {
  SolvedFramesRun run(kSize, kSize, GetParam());
  if (GetParam() && !run.openClAvailable) GTEST_SKIP() << "no OpenCL device (PoCL)";
  for (int k = 0; k < 3; ++k) {
    const Offset shift{5 * k, -3 * k};
    run.Add(Field(shift, false, k == 2 ? 1.2 : 1.8, 10 + k), Tan(shift));
  }
  ASSERT_TRUE(run.LoadRunFrames());
  // Without this check a run that ended up on the CPU would pass as an OpenCL test.
  ASSERT_EQ(run.main.runDevice->CpuMode(), !GetParam());
  std::int32_t reference = -1;
  EXPECT_TRUE(RunAlign(run, reference));
  EXPECT_EQ(reference, 2);
  std::vector<std::string> expected = {"AlignWCS: 3/3 images have been plate solved.",
                                       "AlignWCS: All images have been plate solved [OK]",
                                       "AlignWCS: Identifying reference image...",
                                       "Identifying optimal reference image...",
                                       "AlignWCS: Reference image idx=[2]",
                                       "AlignWCS: Aligning image [1/3]",
                                       "AlignWCS: Aligning image [2/3]",
                                       "AlignWCS: Aligning image [3/3]",
                                       "AlignWCS: All OK",
                                       "AlignWCS: Alignment completed."};
  // Entry 7 is "Aligning image [3/3]", the line of reference frame 2.
  if (GetParam()) expected.erase(expected.begin() + 7);  // a worker skips the reference
  EXPECT_EQ(LogWithoutTiming(run), expected);
  for (int k = 0; k < 2; ++k) {
    // The reference is itself shifted by (10, -6), so its first star is expected at (40, 24) and
    // not at (30, 30).
    ExpectStarsOnTheReference(run, k, 2, {10, -6});
    EXPECT_TRUE(run.main.runFrames[std::size_t(k)]->savingEnabled);
    // The coordinate grids must be empty again after the run: the pixel map of each target here,
    // the sky grid of the reference below.
    EXPECT_TRUE(run.main.runFrames[std::size_t(k)]->grids.mapGridX.empty());
  }
  EXPECT_TRUE(run.main.runFrames[2]->grids.skyGridRA.empty());
}

// The marked frame 1 has the widest stars, 1.9, and is still the reference, so a mark outranks
// sharpness; the log then lacks the line about the optimal reference. Frame 2 is the sharpest but
// has no solution, and frame 3 is turned by 180 degrees.
TEST_P(AlignWcsModes, UnsolvedFramesFailTurnedFramesFlipAndTheMarkedFrameIsTheReference) {
  SolvedFramesRun run(kSize, kSize, GetParam());
  if (GetParam() && !run.openClAvailable) GTEST_SKIP() << "no OpenCL device (PoCL)";
  run.Add(Field({5, -3}, false, 1.5, 1), Tan({5, -3}));
  run.Add(Field({0, 0}, false, 1.9, 2), Tan({0, 0}, false, true));
  run.Add(Field({0, 0}, false, 1.2, 3), std::nullopt);
  run.Add(Field({0, 0}, true, 1.5, 4), Tan({0, 0}, true));
  ASSERT_TRUE(run.LoadRunFrames());
  const auto unsolvedPixels = run.Pixels(2);
  std::int32_t reference = -1;
  EXPECT_TRUE(RunAlign(run, reference));
  EXPECT_EQ(reference, 1);
  std::vector<std::string> expected = {"AlignWCS: 3/4 images have been plate solved.",
                                       "AlignWCS: Not all images have been plate solved [Warning]",
                                       "AlignWCS: Identifying reference image...",
                                       "AlignWCS: Reference image idx=[1]",
                                       "AlignWCS: Aligning image [1/4]",
                                       "AlignWCS: Aligning image [2/4]",
                                       "AlignWCS: Aligning image [3/4]",
                                       "AlignWCS: Aligning image [4/4]",
                                       "AlignWCS: 1 image(s) failed to align",
                                       "AlignWCS: Alignment completed."};
  // Entry 5 is "Aligning image [2/4]", the line of reference frame 1.
  if (GetParam()) expected.erase(expected.begin() + 5);
  EXPECT_EQ(LogWithoutTiming(run), expected);
  EXPECT_TRUE(run.main.runFrames[3]->IsRotatedOver90(*run.main.runFrames[1]));
  for (int k : {0, 3}) {
    ExpectStarsOnTheReference(run, k, 1, {0, 0});
    EXPECT_TRUE(run.main.runFrames[std::size_t(k)]->savingEnabled) << k;
  }
  // A frame that could not be aligned keeps its pixels and is excluded from saving.
  EXPECT_FALSE(run.main.runFrames[2]->savingEnabled);
  EXPECT_EQ(run.Pixels(2), unsolvedPixels);
}

// A target turned by degrees about the reference's reference point and shifted, stars and
// solution alike: the solution's matrix is the reference's turned back.
struct Turn {
  double degrees, dx, dy;

  double Cos() const { return std::cos(degrees * std::numbers::pi / 180.0); }
  double Sin() const { return std::sin(degrees * std::numbers::pi / 180.0); }
  // A reference position (the program's, first pixel's centre at 0.5) in the target.
  Position Move(double x, double y) const {
    // Rotates about the centre first and then adds the shift. For 180 degrees with shift (0.5,
    // 1.5), x = 30.5 gives u = -49.5 and lands on 80 + 0.5 + 49.5 = 130.
    const double u = x - kCentre, v = y - kCentre;
    return {kCentre + dx + u * Cos() - v * Sin(), kCentre + dy + u * Sin() + v * Cos()};
  }
  TestFrame Stars(unsigned seed) const {
    std::vector<TestStar> stars;
    for (const Offset s : StarPixels()) {
      // StarField counts a pixel's centre as a whole number while Move counts it as a half, hence
      // 0.5 added before and taken off after. Pixel 30 goes in as 30.5; the 130 of the example
      // above comes back as 129.5. Leaving out either step would put stars and solution half a
      // pixel apart.
      const Position p = Move(s.dx + 0.5, s.dy + 0.5);
      stars.push_back({p.x - 0.5, p.y - 0.5, 3000.0});
    }
    return StarField(kSize, kSize, stars, seed, 1.5, kSky, 5.0);
  }
  TanHeader Tan() const {
    // The qualified name is needed because the member Tan hides the free function.
    const TanHeader r = ::Tan({0, 0});
    TanHeader t{kCentre + dx, kCentre + dy};
    // The reference matrix is multiplied by the inverse rotation, so that a turned pixel offset
    // yields the same sky offset as the original one in the reference. This form uses only the
    // reference's diagonal terms. At 180 degrees both diagonal terms change sign, as in the free
    // function's turned case.
    t.cd11 = r.cd11 * Cos(), t.cd12 = r.cd11 * Sin();
    t.cd21 = -r.cd22 * Sin(), t.cd22 = r.cd22 * Cos();
    return t;
  }
};

// SEP measures the stars of the aligned target where the reference has them.
TEST_P(AlignWcsModes, TurnedFramesLandOnTheReferenceByTheirStars) {
  // Each angle is paired with a different kernel, so the five cases cover all five. The farthest
  // star is about 70 pixels from the centre (49.5 in x and in y), so it stays within the half
  // width of 80 at every angle, even with the shifts.
  const struct {
    Turn turn;
    std::int32_t interpolation;
  } cases[] = {
      {{30.0, 2.3, -1.8}, kAlignBilinear}, {{45.0, -1.4, 2.1}, kAlignBicubic},
      {{90.0, 1.7, 0.2}, kAlignLanczos3},  {{120.0, -2.6, -0.3}, kAlignLanczos4},
      {{180.0, 0.5, 1.5}, kAlignLanczos5},
  };
  std::vector<TestStar> at;
  for (const Offset s : StarPixels()) at.push_back({double(s.dx), double(s.dy), 0.0});
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.turn.degrees << " degrees");
    SolvedFramesRun run(kSize, kSize, GetParam());
    if (GetParam() && !run.openClAvailable) GTEST_SKIP() << "no OpenCL device (PoCL)";
    AlignSettings settings;
    settings.interpolation = c.interpolation;
    // The kernel is taken from the stored settings, so they must be written before RunAlign.
    ASSERT_TRUE(SaveAlignSettings(false, settings));
    // Both frames have equally wide stars; the mark fixes frame 0 as the reference.
    run.Add(Field({0, 0}, false, 1.5, 1), Tan({0, 0}, false, true));
    run.Add(c.turn.Stars(2), c.turn.Tan());
    ASSERT_TRUE(run.LoadRunFrames());
    std::int32_t reference = -1;
    EXPECT_TRUE(RunAlign(run, reference));
    EXPECT_EQ(reference, 0);
    const auto offset = SepLargestOffset(run.dir, kSize, kSize, run.Pixels(0), run.Pixels(1), at);
    // Skipping leaves the whole test, not just this case.
    if (!offset) GTEST_SKIP() << "python3 with numpy and sep is missing";
    EXPECT_LT(*offset, 0.1);
  }
}

// Case one has too few frames, case two has three frames of which only frame 0 is solved. A
// refusal returns false, and unlike in a run that goes ahead, the unsolved frames stay enabled for
// saving.
TEST(AlignWcs, RefusesWithoutTwoFramesOrTwoSolvedFramesAndLeavesThemAlone) {
  struct Case {
    int frames, solved;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {1, 1, {"AlignWCS: At least two images are required."}},
      {3,
       1,
       {"AlignWCS: 1/3 images have been plate solved.",
        "AlignWCS: At least two images must be plate solved."}},
  };
  for (const Case& c : cases) {
    SolvedFramesRun run(kSize, kSize, false);
    for (int k = 0; k < c.frames; ++k)
      run.Add(Field({k, k}, false, 1.5, k),
              k < c.solved ? std::optional(Tan({k, k})) : std::nullopt);
    ASSERT_TRUE(run.LoadRunFrames());
    std::vector<std::vector<std::uint16_t>> before;
    for (int k = 0; k < c.frames; ++k) before.push_back(run.Pixels(k));
    // Starts at a value that is no valid result, so the -1 below proves that the call wrote it.
    std::int32_t reference = 7;
    EXPECT_FALSE(RunAlign(run, reference));
    EXPECT_EQ(reference, -1);
    // The raw log is compared, because a refusal ends without a stopwatch line.
    EXPECT_EQ(run.window.logLines, c.lines);
    for (int k = 0; k < c.frames; ++k) {
      EXPECT_EQ(run.Pixels(k), before[std::size_t(k)]);
      EXPECT_TRUE(run.main.runFrames[std::size_t(k)]->savingEnabled);
    }
  }
}

// The flag is set before the run starts, so no target may be touched. Frame 0 is the reference,
// which makes frame 1 the first target and the one whose pixels are checked. An abort still
// returns true; only the log tells it apart.
TEST(AlignWcs, AnAbortStopsTheLoopAndIsReported) {
  SolvedFramesRun run(kSize, kSize, false);
  for (int k = 0; k < 3; ++k) run.Add(Field({k, 0}, false, 1.5, k), Tan({k, 0}, false, k == 0));
  ASSERT_TRUE(run.LoadRunFrames());
  const auto before = run.Pixels(1);
  run.main.abortRequested = true;
  std::int32_t reference = -1;
  EXPECT_TRUE(RunAlign(run, reference));
  const std::vector<std::string> lines = LogWithoutTiming(run);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "AlignWCS: Processing aborted.");
  EXPECT_EQ(run.Pixels(1), before);
}

// An interpolation code without a kernel, from the settings file or from the command line,
// makes every target fail.
TEST(AlignWcs, TheStoredSettingsAndTheCommandLineChooseTheInterpolation) {
  for (bool commandLine : {false, true}) {
    SCOPED_TRACE(commandLine ? "command line" : "settings file");
    SolvedFramesRun run(kSize, kSize, false);
    for (int k = 0; k < 3; ++k) run.Add(Field({k, 0}, false, 1.5, k), Tan({k, 0}, false, k == 0));
    ASSERT_TRUE(run.LoadRunFrames());
    AlignSettings settings;
    // On the command-line pass the stored kernel is a valid one, so the failures can only come
    // from the override 9.
    settings.interpolation = commandLine ? kAlignLanczos3 : 110;
    ASSERT_TRUE(SaveAlignSettings(false, settings));
    AlignRequest& request = run.main.alignRequest;
    request.requestActive = commandLine;
    request.interpolationOverride = 9;
    request.methodOverride = 1;
    request.threadsOverride = 1;
    request.distortionOverride = 0;
    std::int32_t reference = -1;
    EXPECT_TRUE(RunAlign(run, reference));
    const std::vector<std::string> lines = LogWithoutTiming(run);
    ASSERT_GE(lines.size(), 2u);
    // Three frames less the reference leave two targets, and both fail.
    EXPECT_EQ(lines[lines.size() - 2], "AlignWCS: 2 image(s) failed to align");
    EXPECT_FALSE(run.main.runFrames[1]->savingEnabled);
  }
}

// Codes 100 to 104 map to operations 27 to 31. The order is 3, 4 or 5 for the Lanczos codes 102 to
// 104 and -1 for the two others. 99 and 105 lie just outside the range and give -1 for both
// values.
TEST(AlignWcs, InterpolationCodesChooseTheKernelAndTheLanczosOrder) {
  struct Case {
    std::int32_t interpolation, op, order;
  };
  for (const Case c : {Case{100, 27, -1}, Case{101, 28, -1}, Case{102, 29, 3}, Case{103, 30, 4},
                       Case{104, 31, 5}, Case{99, -1, -1}, Case{105, -1, -1}}) {
    const WcsKernelChoice choice = ChooseWcsKernel(c.interpolation);
    EXPECT_EQ(choice.op, c.op) << c.interpolation;
    EXPECT_EQ(choice.lanczosOrder, c.order) << c.interpolation;
  }
}

}  // namespace
