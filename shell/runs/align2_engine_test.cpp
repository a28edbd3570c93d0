/*
 * Aligns synthetic star frames with known rotation, shift and distortion and checks that the stars
 * of each target end up where the reference has them. AlignRun saves the settings, writes the
 * frames as FITS files and loads them into a dialog, with frame 0 as the reference; its Run calls
 * Align2 and then flushes the window, after which pixels and log lines can be compared. Alignment
 * is judged by star centroids, because resampled pixels don't equal those of the reference. The
 * last tests check the downsample order, the thinning of polygons and the stopwatch without
 * aligning a frame.
 */
#include "astrometry/align2_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <random>

#include "astrometry/sep_positions.h"
#include "astrometry/similarity_transform.h"
#include "astrometry/test_star_field.h"
#include "compute/compute_device.h"
#include "compute/opencl_test_support.h"
#include "imagemodel/fits_test_files.h"
#include "imagemodel/img_frame.h"
#include "shell/runs/recording_main_window.h"
#include "shell/skyloom_dlg.h"
#include "tests/test_support.h"

namespace {

using namespace varnu::test;

constexpr int kSize = 1024;
constexpr double kCentre = kSize / 2;
constexpr double kRadiansPerDegree = 0.017453292519943295;

// Where a reference star lies in a target taken rotated by degrees about the centre and shifted.
// With radial, the optics first move every star outwards by radial r^3.
struct FieldMotion {
  // All zeros mean no motion, so passing {} to Observed renders the reference itself.
  double degrees = 0.0, dx = 0.0, dy = 0.0;
  double radial = 0.0;

  // The order is stretch, turn, shift, with the first two about the centre. With 90 degrees and no
  // shift, (612, 512) has u = 100, v = 0 and goes to (512, 612). With radial = 5e-9, a star 500 px
  // from the centre moves out by 5e-9 x 500^3 = 0.625 px before it is turned.
  TestStar Move(const TestStar& s) const {
    const double a = degrees * kRadiansPerDegree;
    const double u0 = s.x - kCentre, v0 = s.y - kCentre;
    const double stretch = 1.0 + radial * (u0 * u0 + v0 * v0);
    const double u = u0 * stretch, v = v0 * stretch;
    return {kCentre + u * std::cos(a) - v * std::sin(a) + dx,
            kCentre + u * std::sin(a) + v * std::cos(a) + dy, s.amplitude};
  }
};

// 150 separated stars away from the edges, amplitudes spread over two decades.
std::vector<TestStar> Field() {
  // The fixed seed makes every call return the same field, so tests can call it again for the
  // reference, the targets and the measuring.
  std::mt19937 random(4711);
  std::uniform_real_distribution<double> place(60.0, kSize - 60.0), level(2.5, 4.4);
  std::vector<TestStar> stars;
  while (stars.size() < 150) {
    // Values in braces are evaluated from left to right, so x, y and level take their random
    // numbers in a fixed order. Amplitudes run from 10^2.5, about 316, to 10^4.4, about 25100.
    const TestStar s{place(random), place(random), std::pow(10.0, level(random))};
    const bool crowded = std::any_of(stars.begin(), stars.end(), [&](const TestStar& o) {
      return std::hypot(o.x - s.x, o.y - s.y) < 15.0;
    });
    // A star within 15 px of an accepted one is drawn again, which keeps a neighbour out of the 13
    // px centroid window.
    if (!crowded) stars.push_back(s);
  }
  return stars;
}

// Moves the star positions and then renders them, so the target's pixels haven't been interpolated
// before the engine does it. Each frame is given its own seed.
TestFrame Observed(const std::vector<TestStar>& field, const FieldMotion& motion, unsigned seed) {
  std::vector<TestStar> moved;
  for (const TestStar& s : field) moved.push_back(motion.Move(s));
  return StarField(kSize, kSize, moved, seed);
}

std::vector<std::uint16_t> PixelsOf(const TestFrame& frame) {
  const PixelFrame view = frame.view();
  return {view.pixels.begin(), view.pixels.end()};
}

// A main dialog whose run frames are FITS files written by the test and loaded into one set,
// on the processor or on the OpenCL device.
struct AlignRun {
  // All frames have to share the size of the first one. The checks are EXPECT, because ASSERT
  // returns from the function and can't be used in a constructor.
  AlignRun(const std::vector<TestFrame>& frames, const AlignSettings& settings,
           bool openCl = false) {
    // Run passes no settings to the engine; they reach it through the saved options, so this has
    // to happen before Run.
    EXPECT_TRUE(SaveAlignSettings(false, settings));
    const auto count = static_cast<int>(frames.size());
    const int w = frames[0].view().width, h = frames[0].view().height;
    // Two bytes per pixel for all frames together: two frames of 1024 x 1024 need 4194304 bytes.
    // The last argument asks for the processor, hence the negation.
    EXPECT_TRUE(device.Init(std::uint64_t(count) * w * h * 2, count, w, h, !openCl));
    const std::vector<std::string> cards = {FitsCardText("BZERO", "32768"),
                                            FitsCardText("BSCALE", "1")};
    for (int k = 0; k < count; ++k) {
      std::vector<std::int16_t> samples;
      // Unsigned pixels become signed FITS samples; the BZERO card of 32768 brings them back on
      // loading.
      for (std::uint16_t v : frames[k].view().pixels)
        samples.push_back(static_cast<std::int16_t>(v - 32768));
      std::vector<unsigned char> bytes = FitsHeaderBytes(ImageCards(16, w, h, cards));
      Append(bytes, FitsDataBytes(samples));
      const std::string path = (dir.path() / ("img" + std::to_string(k) + ".fits")).string();
      WriteFileBytes(path, bytes);
      auto frame = std::make_unique<ImgFrame>();
      frame->AttachDevice(&device);
      EXPECT_EQ(frame->LoadFits(path, k), ImgFrame::kLoaded);
      // Starts as true, so that a test can see the engine clear it for a target that fails.
      frame->savingEnabled = true;
      main().runFrames.push_back(std::move(frame));
    }
    // Comes after the loop, when every frame has been loaded.
    device.UpdateDeviceBuffer();
  }
  // The device is declared after the dialog and so is destroyed before it. Clearing the frames
  // here releases them while the device they are attached to still exists.
  ~AlignRun() { main().runFrames.clear(); }

  CSkyloomDlg& main() { return dialog; }
  // Builds a new engine for each call. The flush has to come before a test reads logLines, and the
  // result is false only when the run stops before its loop over the frames.
  bool Run() {
    Align2Engine engine(main(), main(), main().SkyBackground());
    const bool result = Align2(engine);
    window.Flush();
    return result;
  }
  // Returns a copy, so the pixels can still be compared after the run and its frames are gone.
  std::vector<std::uint16_t> Pixels(int k) {
    const std::span<const std::uint16_t> p = main().runFrames[k]->pixels();
    return {p.begin(), p.end()};
  }
  // Matches whole lines only; lines with a varying time need a prefix test instead.
  bool Logged(const std::string& line) const {
    return std::find(window.logLines.begin(), window.logLines.end(), line) != window.logLines.end();
  }

  // Members are built in this order: the data folder before the dialog, and the dialog before the
  // window and the device that refer to it.
  DeviceTestContext context;  // its data folder's options choose the OpenCL device
  CSkyloomDlg dialog;
  RecordingMainWindow window{dialog};
  TempDir dir;
  ComputeDevice device{&dialog};
};

AlignSettings Settings(std::int32_t interpolation, std::int32_t threads = 1,
                       bool distortion = false) {
  AlignSettings s;
  s.method = kAlignStarMatch;
  s.interpolation = interpolation;
  s.threads = threads;
  s.distortion = distortion;
  return s;
}

// Background-subtracted centroid in a Gaussian window, recentred until it settles.
FramePoint WindowedCentroid(std::span<const std::uint16_t> p, int width, double x, double y) {
  // Each pass adds the weighted mean offset to the position, which settles where the offsets
  // balance. With a sigma of 1.5 px, a pixel 6 px away weighs exp(-8), about 0.0003, so a larger
  // window would add little. The background of 1000 is the level the frames are rendered with. The
  // window isn't clipped, so the star has to lie more than 6 px inside the frame, and without a
  // star sw is close to zero and the position means nothing.
  for (int pass = 0; pass < 10; ++pass) {
    double sx = 0.0, sy = 0.0, sw = 0.0;
    for (int j = int(y) - 6; j <= int(y) + 6; ++j)
      for (int i = int(x) - 6; i <= int(x) + 6; ++i) {
        const double r2 = (i - x) * (i - x) + (j - y) * (j - y);
        const double w = std::exp(-r2 / (2 * 1.5 * 1.5)) * (p[j * width + i] - 1000.0);
        sx += w * (i - x), sy += w * (j - y), sw += w;
      }
    x += sx / sw, y += sy / sw;
  }
  return {x, y};
}

// Sorts its own copy and leaves the caller's list as it was. The count must not exceed the number
// of stars, or resize would pad the list with default ones.
std::vector<TestStar> Brightest(std::vector<TestStar> stars, std::size_t count) {
  std::sort(stars.begin(), stars.end(),
            [](const TestStar& a, const TestStar& b) { return a.amplitude > b.amplitude; });
  stars.resize(count);
  return stars;
}

// The largest distance of the stars between the reference and the aligned target.
double LargestOffset(std::span<const std::uint16_t> reference,
                     std::span<const std::uint16_t> aligned, const std::vector<TestStar>& stars,
                     int width = kSize) {
  // The two centroids are compared with each other, not with s, so a constant difference between
  // star coordinates and pixel indexes cancels out. Both searches start at the reference position,
  // so a target that wasn't aligned shows a large offset or none that makes sense.
  double largest = 0.0;
  for (const TestStar& s : stars) {
    const FramePoint r = WindowedCentroid(reference, width, s.x, s.y);
    const FramePoint a = WindowedCentroid(aligned, width, s.x, s.y);
    largest = std::max(largest, std::hypot(r.x - a.x, r.y - a.y));
  }
  return largest;
}

// The shift alone is about 14.6 px, far outside the 6 px reach of the centroid window, so a target
// left as it was can't pass by chance.
const FieldMotion kRotatedAndShifted{1.5, 12.3, -7.8};

// The largest offset of the 20 brightest stars between frame 0 and the aligned frame 1, also
// checked against SEP's positions when it is there.
double AlignedOffset(AlignRun& run, const std::vector<TestStar>& field) {
  EXPECT_TRUE(run.Logged("Align2: All images aligned OK"));
  EXPECT_TRUE(run.main().runFrames[1]->savingEnabled);
  const std::vector<TestStar> bright = Brightest(field, 20);
  const std::vector<std::uint16_t> reference = run.Pixels(0), aligned = run.Pixels(1);
  const double offset = LargestOffset(reference, aligned, bright);
  // An empty result means SEP can't be run here; the offset then rests on the test's own centroids
  // alone.
  if (const auto sep = SepLargestOffset(run.dir, kSize, kSize, reference, aligned, bright)) {
    EXPECT_NEAR(*sep, offset, 0.02);
  }
  return offset;
}

// The common limit for small motions. The distortion test calls AlignedOffset itself, because it
// expects a larger error in one of its cases.
void ExpectAligned(AlignRun& run, const std::vector<TestStar>& field) {
  EXPECT_LT(AlignedOffset(run, field), 0.15);
}

}  // namespace

TEST(Align2Engine, AlignsARotatedAndShiftedFieldOnTheProcessor) {
  const std::vector<TestStar> field = Field();
  const std::vector<TestFrame> frames = {Observed(field, {}, 1),
                                         Observed(field, kRotatedAndShifted, 2)};
  for (const std::int32_t interpolation : {kInterpolationBilinear, kInterpolationLanczos3}) {
    SCOPED_TRACE(interpolation);
    AlignRun run(frames, Settings(interpolation));
    EXPECT_TRUE(run.Run());
    // The reference keeps its exact pixels; only the targets are resampled.
    EXPECT_EQ(run.Pixels(0), PixelsOf(frames[0]));
    ExpectAligned(run, field);
    const std::vector<std::string>& log = run.window.logLines;
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 3),
              (std::vector<std::string>{"Align2: Initializing...",
                                        "Align2: Extracting stars for reference image...",
                                        "Starting with downsample=[4]..."}));
    // The reference is counted and logged as image 1 even though nothing is done to its pixels.
    EXPECT_TRUE(run.Logged("Align2: [ OK ] Aligned image 1/2"));
    EXPECT_TRUE(run.Logged("Align2: [ OK ] Aligned image 2/2"));
    EXPECT_EQ(log.back(), "Align2: All images aligned OK");
    // rfind with position 0 tests for a prefix; the elapsed time after it differs from run to run.
    EXPECT_EQ(log[log.size() - 2].rfind("Align2: [End stopwatch] Elapsed=[", 0), 0u);
  }
}

TEST(Align2Engine, AlignsARotatedAndShiftedFieldOnTheOpenClDevice) {
  DeviceTestContext probe;
  VARNU_SKIP_WITHOUT_OPENCL(probe);
  const std::vector<TestStar> field = Field();
  const std::vector<TestFrame> frames = {Observed(field, {}, 1),
                                         Observed(field, kRotatedAndShifted, 2)};
  for (const std::int32_t interpolation : {kInterpolationBilinear, kInterpolationLanczos3}) {
    SCOPED_TRACE(interpolation);
    AlignRun run(frames, Settings(interpolation), true);
    // Without this check a device that fell back to the processor would pass the test without
    // running any OpenCL code.
    ASSERT_FALSE(run.device.CpuMode());
    EXPECT_TRUE(run.Run());
    ExpectAligned(run, field);
  }
}

TEST(Align2Engine, FourThreadsGiveThePixelsOfOne) {
  const std::vector<TestStar> field = Field();
  const std::vector<TestFrame> frames = {Observed(field, {}, 1),
                                         Observed(field, kRotatedAndShifted, 2),
                                         Observed(field, {-0.7, -5.2, 9.9}, 3)};
  DeviceTestContext probe;
  for (const bool openCl : {false, true}) {
    // Only the device half is left out; the processor half has already run by then.
    if (openCl && !probe.available()) continue;
    SCOPED_TRACE(openCl);
    // Filled in the order of the runs: entries 0 and 1 are targets 1 and 2 from one thread,
    // entries 2 and 3 the same targets from four.
    std::vector<std::vector<std::uint16_t>> results;
    for (const std::int32_t threads : {1, 4}) {
      AlignRun run(frames, Settings(kInterpolationLanczos3, threads), openCl);
      EXPECT_TRUE(run.Run());
      EXPECT_TRUE(run.Logged("Align2: [ OK ] Aligned image 3/3"));
      EXPECT_TRUE(run.Logged("Align2: All images aligned OK"));
      results.push_back(run.Pixels(1));
      results.push_back(run.Pixels(2));
    }
    // Shows that the target was changed at all; two runs that did nothing would also give equal
    // pixels.
    EXPECT_NE(results[0], PixelsOf(frames[1]));
    EXPECT_EQ(results[0], results[2]);
    EXPECT_EQ(results[1], results[3]);
  }
}

// Turned frames land on the reference with every interpolation, on the processor and on the
// OpenCL device; the half-pixel between the stars' positions and the pixel indexes shows as
// |(R - I)(0.5, 0.5)| when the fit and the kernel turn about different points, 0.36 px at 30
// degrees, and the flip range (150 to 210 degrees) needs no compensation of its own.
TEST(Align2Engine, TurnedFramesLandOnTheReferenceByTheirStars) {
  const struct {
    FieldMotion motion;
    std::int32_t interpolation;
  } cases[] = {
      {{30.0, 12.3, -7.8}, kAlignBilinear}, {{45.0, -6.4, 4.1}, kAlignBicubic},
      {{90.0, 3.7, 9.2}, kAlignLanczos3},   {{120.0, -8.6, -3.3}, kAlignLanczos4},
      {{165.0, 5.5, -2.2}, kAlignLanczos5}, {{180.0, 3.4, -2.1}, kAlignBilinear},
  };
  const std::vector<TestStar> field = Field();
  // The brightest stars that stay on the frame at every angle.
  std::vector<TestStar> inner;
  std::copy_if(field.begin(), field.end(), std::back_inserter(inner), [](const TestStar& s) {
    // Stars within 512 - 80 = 432 px of the centre stay on the frame at every angle, and the 80 px
    // leave room for the shift and for measuring.
    return std::hypot(s.x - kCentre, s.y - kCentre) < kCentre - 80.0;
  });
  const std::vector<TestStar> measured = Brightest(inner, 20);
  DeviceTestContext probe;
  for (const bool openCl : {false, true}) {
    if (openCl && !probe.available()) continue;
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << (openCl ? "OpenCL " : "processor ") << c.motion.degrees
                                      << " degrees, interpolation " << c.interpolation);
      const std::vector<TestFrame> frames = {Observed(field, {}, 1), Observed(field, c.motion, 2)};
      AlignRun run(frames, Settings(c.interpolation), openCl);
      EXPECT_TRUE(run.Run());
      EXPECT_TRUE(run.Logged("Align2: All images aligned OK"));
      const auto offset =
          SepLargestOffset(run.dir, kSize, kSize, run.Pixels(0), run.Pixels(1), measured);
      // Ends the whole test at the first case, since every later one would need the same Python
      // packages.
      if (!offset) GTEST_SKIP() << "python3 with numpy and sep is missing";
      // A half-pixel mix-up costs at least 0.36 px, at the smallest angle of the table, so this
      // limit catches it in every case.
      EXPECT_LT(*offset, 0.1);
    }
  }
}

TEST(Align2Engine, TheLocalCorrectionTakesOutTheOpticsDistortion) {
  const std::vector<TestStar> field = Field();
  const std::vector<TestFrame> frames = {Observed(field, {}, 1),
                                         Observed(field, {1.5, 12.3, -7.8, 5e-9}, 2)};
  // Up to 1.3 px at the outer stars; the 32 px cells of the correction leave about 0.1 px.
  const struct {
    // The run without correction also needs a lower bound: above 0.5 px it shows that a rotation
    // and shift can't absorb the distortion, so the small error of the second run is due to the
    // correction.
    bool distortion;
    double low, high;
  } cases[] = {{false, 0.5, 2.0}, {true, 0.0, 0.25}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.distortion);
    AlignRun run(frames, Settings(kInterpolationBilinear, 1, c.distortion));
    EXPECT_TRUE(run.Run());
    const double offset = AlignedOffset(run, field);
    EXPECT_GT(offset, c.low);
    EXPECT_LT(offset, c.high);
  }
}

TEST(Align2Engine, NeedsTwoFrames) {
  const std::vector<TestFrame> frames = {Observed(Field(), {}, 1)};
  AlignRun run(frames, Settings(kInterpolationBilinear));
  // The frame count is checked first, so the refusal is the only line, without the usual
  // "Initializing..." before it.
  EXPECT_FALSE(run.Run());
  EXPECT_EQ(run.window.logLines,
            (std::vector<std::string>{"Align2: At least two images are required."}));
}

TEST(Align2Engine, AReferenceWithoutEnoughStarsOrTrianglesStopsBeforeTheLoop) {
  // Three stars form one triangle with sides of about 2201, 2415 and 2460 px. The usual side limit
  // rejects it, and the retry finds it, but three triangles are needed.
  const std::vector<TestStar> far = {{100, 100, 8000}, {2300, 150, 7000}, {1200, 2300, 6000}};
  const struct {
    const char* name;
    TestFrame reference;
    std::vector<std::string> lastLines;
  } cases[] = {
      {"no stars",
       StarField(800, 800, {}, 1, 1.5, 1000.0, 0.0),
       {"Starting with downsample=[4]...", "Trying downsample=[1]...",
        "Align2: [0] stars returned, [3] required.  Star extraction failed."}},
      {"one triangle, too large",
       StarField(2400, 2400, far, 1),
       {"Align2: [0] polygons returned; trying again with larger max poly side length...",
        "Align2: [1] polygons returned; [3] are required"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Reference and target are the same frame, so the stop can't come from a difference between
    // them.
    const std::vector<TestFrame> frames = {c.reference, c.reference};
    AlignRun run(frames, Settings(kInterpolationBilinear));
    EXPECT_FALSE(run.Run());
    const std::vector<std::string>& log = run.window.logLines;
    ASSERT_GE(log.size(), c.lastLines.size());
    // Only the end of the log is compared; the lines before it differ between the cases.
    EXPECT_EQ(std::vector<std::string>(log.end() - c.lastLines.size(), log.end()), c.lastLines);
    EXPECT_EQ(run.Pixels(1), PixelsOf(c.reference));
    // A run that stops at the reference doesn't judge the targets, so saving stays on, unlike for
    // a target that failed by itself.
    EXPECT_TRUE(run.main().runFrames[1]->savingEnabled);
  }
}

TEST(Align2Engine, TrianglesLongerThanTheUsualLimitAlignTargetsAfterTheRetry) {
  // Four stars give four triangles, enough for the three required, but each has a side of at least
  // 2100 px and is found only with the larger limit.
  const std::vector<TestStar> corners = {
      {150, 120, 9000}, {2250, 140, 8000}, {2260, 2270, 7000}, {130, 2240, 6000}};
  std::vector<TestStar> moved;
  // The limit raised for the reference has to hold for the target as well, whose triangles are
  // just as large.
  for (const TestStar& s : corners) moved.push_back({s.x + 6.0, s.y - 4.0, s.amplitude});
  const std::vector<TestFrame> frames = {StarField(2400, 2400, corners, 1),
                                         StarField(2400, 2400, moved, 2)};
  AlignRun run(frames, Settings(kInterpolationBilinear));
  EXPECT_TRUE(run.Run());
  EXPECT_TRUE(run.Logged(
      "Align2: [0] polygons returned; trying again with larger max poly side length..."));
  EXPECT_TRUE(run.Logged("Align2: [4] polygons returned [OK]"));
  EXPECT_TRUE(run.Logged("Align2: All images aligned OK"));
  EXPECT_LT(LargestOffset(run.Pixels(0), run.Pixels(1), corners, 2400), 0.15);
}

TEST(Align2Engine, ATargetWithoutStarsFailsAndIsLeftOutOfSaving) {
  const std::vector<TestFrame> frames = {Observed(Field(), {}, 1), Observed({}, {}, 2)};
  AlignRun run(frames, Settings(kInterpolationBilinear));
  // A target that fails doesn't fail the run; the count in the last log line and the frame's
  // savingEnabled report it.
  EXPECT_TRUE(run.Run());
  EXPECT_TRUE(run.Logged("Align2: [FAIL] Failed to align image 2/2"));
  EXPECT_EQ(run.window.logLines.back(), "Align2: 1 image(s) failed to align");
  EXPECT_FALSE(run.main().runFrames[1]->savingEnabled);
  EXPECT_TRUE(run.main().runFrames[0]->savingEnabled);
  EXPECT_EQ(run.Pixels(1), PixelsOf(frames[1]));
}

TEST(Align2Engine, AnAbortBeforeTheLoopAlignsNothing) {
  const std::vector<TestStar> field = Field();
  const std::vector<TestFrame> frames = {Observed(field, {}, 1),
                                         Observed(field, kRotatedAndShifted, 2)};
  AlignRun run(frames, Settings(kInterpolationBilinear));
  run.main().abortRequested = true;
  // An abort isn't a failure either: the run returns true, and the log and the untouched target
  // show that nothing was aligned.
  EXPECT_TRUE(run.Run());
  EXPECT_EQ(run.window.logLines.back(), "Align2: Processing aborted.");
  EXPECT_FALSE(run.Logged("Align2: [ OK ] Aligned image 2/2"));
  EXPECT_EQ(run.Pixels(1), PixelsOf(frames[1]));
}

TEST(Align2Engine, DownsampleOrder) {
  struct Case {
    std::int32_t setting, width, height;
    std::vector<std::int32_t> order;
  };
  // Setting 0 chooses by size: 4 when both sides are at least 700, otherwise 2, as 699 shows. The
  // second entry is the fallback when the first finds too few stars: 1, or 2 if the setting itself
  // is 1.
  const Case cases[] = {
      {0, 1000, 1000, {4, 1}}, {0, 600, 2000, {2, 1}},  {0, 700, 700, {4, 1}},
      {0, 2000, 699, {2, 1}},  {1, 1000, 1000, {1, 2}}, {3, 1000, 1000, {3, 1}},
      {8, 300, 300, {8, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.setting << " " << c.width << "x" << c.height);
    EXPECT_EQ(Align2DownsampleOrder(c.setting, c.width, c.height), c.order);
  }
}

TEST(Align2Engine, ThinningRemovesEveryStepthPolygonPerPass) {
  // Each perimeter holds the polygon's original index, so the survivors show which ones were
  // removed.
  const auto numbered = [](int count) {
    std::vector<StarPolygon> polygons(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) polygons[i].perimeter = i;
    return polygons;
  };
  std::vector<StarPolygon> many = numbered(120000);
  // Pass 1 removes 120000 / 3 = 40000 and leaves 80000; pass 2 removes 80000 / 16 = 5000 and
  // leaves 75000.
  ThinPolygons(many, kAlign2MaxPolygons);
  ASSERT_EQ(many.size(), 75000u);
  // Pass 1 drops every third from the first, pass 2 every sixteenth of what is left.
  std::vector<double> head;
  for (int i = 0; i < 12; ++i) head.push_back(many[i].perimeter);
  EXPECT_EQ(head, (std::vector<double>{2, 4, 5, 7, 8, 10, 11, 13, 14, 16, 17, 19}));
  EXPECT_EQ(many[14].perimeter, 23.0);
  EXPECT_EQ(many[15].perimeter, 26.0);  // 25, at position 16 after pass 1, went in pass 2

  // A list of 76000 comes through whole, although the longer one was cut to 75000: a small excess
  // isn't thinned.
  std::vector<StarPolygon> few = numbered(76000);
  ThinPolygons(few, kAlign2MaxPolygons);
  EXPECT_EQ(few.size(), 76000u);
}

TEST(Align2Engine, TheStopwatchStartsOnItsFirstReadingAndLogsOnlyWhenEnabled) {
  ScopedDataDir data;
  CSkyloomDlg main;
  RecordingMainWindow window{main};
  Align2Engine engine(main, main, main.SkyBackground());
  // Disabled, so it must neither log nor start the clock; the zero times of the next call depend
  // on that.
  engine.LogStopwatch("off", false, true);
  engine.LogStopwatch("first", true, true);
  // With the last argument false the line leaves out Delta and gives only the elapsed time, which
  // varies, so just its start is compared.
  engine.LogStopwatch("second", true, false);
  window.Flush();
  ASSERT_EQ(window.logLines.size(), 2u);
  EXPECT_EQ(window.logLines[0], "Align2: [first] Delta=[   0.000] Elapsed=[   0.000] ms");
  EXPECT_EQ(window.logLines[1].rfind("Align2: [second] Elapsed=[", 0), 0u);
  EXPECT_TRUE(engine.stopwatchRunning);
}
