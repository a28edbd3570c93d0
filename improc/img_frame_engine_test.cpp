/*
 * Exercises the frame's engine methods on small synthetic sets whose results can be worked out by
 * hand or by a second route. The stack tests use a blob moving at a known rate, so each mode has a
 * known value on and off the track. The resampling tests build the same run twice, as a request to
 * the frame and as a ResampleCase sent straight to the set's engine through RunCase, and compare
 * the pixels. The refusal tests change one field of a usable request at a time and restore it
 * before the next, so their statements depend on their order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "compute/resample_test_case.h"
#include "imagemodel/fits_test_files.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/img_frame_test_set.h"
#include "tests/test_support.h"

namespace {

using u16 = std::uint16_t;

// A 3x3 blob of 5000 on 1000 moving 2 px right and 1 px down per 10 s; at the reference time
// (the mean of the first and last of seven frames, frame 3) it sits at (20, 24).
constexpr int kRefX = 20, kRefY = 24, kOffX = 26, kOffY = 27;
// Seconds per pixel: 10 s for 2 px right is 5, and 10 s for 1 px down is 10.
const std::array<double, 4> kBlobRates = {5.0, 10.0, 5.0, 10.0};

// Frame 6 has the blob at (20 + 6, 24 + 3) = (26, 27), which is the off-track point. Neighbouring
// blobs lie 2 px apart, so the centre of one is never covered by another.
u16 Blob(int k, int x, int y) {
  const int bx = kRefX + 2 * (k - 3), by = kRefY + (k - 3);
  return std::abs(x - bx) <= 1 && std::abs(y - by) <= 1 ? 5000 : 1000;
}

// Seven frames of 64 x 48 keep the whole blob inside the image in each frame, from (14, 21) to
// (26, 27).
struct BlobSet : FrameOnTestSet {
  BlobSet() : FrameOnTestSet(7, 64, 48, Blob) {}
};

// Values from 500 to 3499, the same for the same seed.
std::vector<u16> RandomPixels(std::size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<u16> pixels(count);
  for (u16& v : pixels) v = static_cast<u16>(500 + random() % 3000);
  return pixels;
}

// Seeded values spread evenly on both sides of 0, used as grid corrections in pixels.
std::vector<float> RandomFloats(std::size_t count, unsigned seed, float range) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> d(-range, range);
  std::vector<float> values(count);
  for (float& v : values) v = d(random);
  return values;
}

// Runs a resampling case through the operation table directly on the set's own engine.
std::vector<u16> RunCase(TestImageSet& set, const ResampleCase& c, ComputeBuffer& in, int outW,
                         int outH) {
  ComputeBuffer out(outW, outH, std::span<const u16>());
  // Append sets the operation and its arguments from the case, which makes this the reference the
  // frame's own set-up is compared with.
  c.Append(set.engine, &in, &out);
  set.engine.Run();
  // Empties the list so that the next run on this engine starts without leftover arguments.
  set.engine.ClearArgs();
  return {out.Pixels().begin(), out.Pixels().end()};
}

std::vector<u16> Copy(const ComputeBuffer& b) {
  return {b.Pixels().begin(), b.Pixels().end()};
}

void WriteConstantFits(const std::string& path, int w, int h, int value) {
  using namespace varnu::test;
  // FITS keeps 16-bit samples signed, so unsigned values are stored less 32768: 500 becomes
  // -32268.
  std::vector<std::int16_t> samples(std::size_t(w) * h, static_cast<std::int16_t>(value - 32768));
  std::vector<unsigned char> bytes = FitsHeaderBytes(ImageCards(16, w, h));
  Append(bytes, FitsDataBytes(samples));
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

// The table is written out again here so that an accidental change of a kernel id in the code
// fails.
TEST(ImgFrameEngineTest, StackModeKernelTable) {
  const std::int32_t expected[3][6] = {{102, 108, 106, 102, 143, 145},
                                       {104, 109, 107, 103, 144, 146},
                                       {104, 104, 104, 104, 104, 104}};
  for (int type = 0; type < 3; ++type)
    for (int kind = 0; kind < 6; ++kind)
      EXPECT_EQ(StackModeKernel(type, kind), expected[type][kind]) << type << " " << kind;
  // One step outside each bound, and kind 6 for type 2 as well, although that whole row holds a
  // single id.
  for (auto [type, kind] : {std::pair{-1, 0}, {3, 0}, {0, -1}, {0, 6}, {2, 6}})
    EXPECT_EQ(StackModeKernel(type, kind), 0) << type << " " << kind;
}

// Every stack mode on the moving blob: the motion modes gather it at the reference position and
// nowhere else; the zero-motion modes see it in one frame only. The above-background mode
// gives 100 x (value - median) / spread, the spread there being the blob's own 4000.
TEST(ImgFrameEngineTest, StackModesAlongTheMotionShowTheBlobAtTheReferencePosition) {
  // The still average shows the blob in one of seven frames at either point: (5000 + 6 x 1000) / 7
  // = 1571. The still median stays at 1000, while the still maximum keeps 5000 at both.
  struct Case {
    int type, kind;
    u16 atReference, offTrack;
  };
  // (kOffX, kOffY) is where frame 6 shows the blob.
  const std::vector<Case> cases = {
      {1, 0, 100, 0},     {1, 1, 5000, 1000}, {1, 2, 5000, 1000}, {1, 3, 5000, 1000},
      {1, 4, 5000, 1000}, {1, 5, 5000, 1000}, {0, 0, 1000, 1000}, {0, 1, 1571, 1571},
      {0, 2, 5000, 5000}, {0, 3, 1000, 1000}, {0, 4, 1000, 1000}, {0, 5, 1000, 1000},
  };
  // One set serves all cases, so this also shows that a mode leaves nothing behind that changes
  // the next.
  BlobSet s;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " kind " << c.kind);
    ComputeBuffer* out =
        s.frame.StackOnDevice(StackModeKernel(c.type, c.kind), {}, kBlobRates, {}, 40);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(s.Out(out, kRefX, kRefY), c.atReference);
    EXPECT_EQ(s.Out(out, kOffX, kOffY), c.offTrack);
    EXPECT_EQ(s.frame.engine().ErrorCode(), 0);
  }
}

TEST(ImgFrameEngineTest, MaskedFramesStayOutOfTheStack) {
  BlobSet s;
  // Kernel 106 takes the maximum without motion, so with frame 3 alone in use the blob may appear
  // at its reference position and nowhere else.
  std::vector<std::int32_t> onlyFrameThree(7, 0);
  onlyFrameThree[3] = 1;
  ComputeBuffer* out = s.frame.StackOnDevice(106, onlyFrameThree, {}, {}, 40);
  EXPECT_EQ(s.Out(out, kRefX, kRefY), 5000);
  EXPECT_EQ(s.Out(out, kRefX + 2, kRefY + 1), 1000);  // frame 4's blob left out
}

TEST(ImgFrameEngineTest, AboveBackgroundStackTakesTheFrameThresholds) {
  BlobSet s;
  s.frame.thresholdLevel = 1234;
  s.frame.detectionThreshold = 17;
  // Set to 1 beforehand so that the 0 expected below proves that the call resets it.
  s.frame.engine().Params().flag = 1;
  s.frame.StackOnDevice(104, {}, kBlobRates, {}, 40);
  EXPECT_EQ(s.frame.engine().Params().saturationLevel, 1234);
  EXPECT_EQ(s.frame.engine().Params().countThreshold, 17);
  EXPECT_EQ(s.frame.engine().Params().flag, 0);
}

TEST(ImgFrameEngineTest, MarkerSquareLimitsTheMotionStacksAndClipsAtTheEdges) {
  BlobSet s;
  // Half size 3 covers columns 17 to 23 and rows 21 to 27. The reference position lies inside,
  // while (40, 30) lies outside and must come out as 0.
  ComputeBuffer* out = s.frame.StackOnDevice(103, {}, kBlobRates, {kRefX, kRefY, 3}, 40);
  EXPECT_EQ(s.frame.engine().Params().regionMode, 1);
  EXPECT_EQ(s.Out(out, kRefX, kRefY), 5000);
  EXPECT_EQ(s.Out(out, 40, 30), 0);

  // At the corner the square would start at -5; clipped, it leaves 6 x 6 pixels holding the frame
  // count 7.
  s.frame.StackOnDevice(103, {}, kBlobRates, {0, 0, 5}, 40);
  ComputeBuffer* counts = s.frame.engine().GetBuffer(6, false);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x)
      ASSERT_EQ(s.Out(counts, x, y), (x <= 5 && y <= 5) ? 7 : 0) << x << "," << y;

  // Without a complete marker buffer 6 keeps what it holds and the stack is not limited.
  const std::vector<u16> threes(64 * 48, 3);
  s.frame.engine().SetBuffer(6, threes);
  // A negative x makes the marker incomplete, so the region limit of the two runs before is lifted
  // and (40, 30) shows the background again.
  out = s.frame.StackOnDevice(103, {}, kBlobRates, {-1, 10, 5}, 40);
  EXPECT_EQ(s.frame.engine().Params().regionMode, 0);
  EXPECT_EQ(Copy(*s.frame.engine().GetBuffer(6, false)), threes);
  EXPECT_EQ(s.Out(out, 40, 30), 1000);
}

TEST(ImgFrameEngineTest, IdsWithoutASetUpReturnOnlyAnExistingOutput) {
  BlobSet s;
  // Neither id has a case in StackOnDevice, and buffer 41 has not been made yet, so the result is
  // null.
  EXPECT_EQ(s.frame.StackOnDevice(105, {}, kBlobRates, {}, 41), nullptr);
  EXPECT_EQ(s.frame.StackOnDevice(0, {}, kBlobRates, {}, 41), nullptr);
  ComputeBuffer* made = s.frame.StackOnDevice(102, {}, {}, {}, 41);
  // Id 120 runs nothing either, but now buffer 41 exists from the run before and the same pointer
  // comes back.
  EXPECT_EQ(s.frame.StackOnDevice(120, {}, kBlobRates, {}, 41), made);
}

// The getters must return the storage of the engine's own buffers, hence the comparison of
// addresses rather than pixels.
TEST(ImgFrameEngineTest, MedianAndSpreadStacksAreKeptInBuffersThreeAndFourteen) {
  BlobSet s;
  ComputeBuffer* median = s.frame.ComputeMedianStack();
  EXPECT_EQ(s.frame.engine().GetBuffer(3, false), median);
  EXPECT_EQ(s.Out(median, kRefX, kRefY), 1000);
  EXPECT_EQ(s.frame.GetMedianStack().data(), median->Data());
  const auto spread = s.frame.GetSpreadStack();
  EXPECT_EQ(spread.data(), s.frame.engine().GetBuffer(14, false)->Data());
  // Computing again keeps the same storage, so the view taken above still points at the buffer.
  EXPECT_EQ(s.frame.ComputeSpreadStack()->Data(), spread.data());
}

// A flat background has a deviation of 1: the level is the mean plus the factor, truncated.
TEST(ImgFrameEngineTest, ThresholdLevelSamplesTheMedianStackOrASingleFrameItself) {
  varnu::test::TempDir dir;
  const std::string path = dir.str() + "/flat.fits";
  WriteConstantFits(path, 32, 32, 500);

  // The set starts at 0 and loading puts the file's 500 into its frame, so the level 500 + 2.5,
  // cut to 502, can come only from the loaded pixels.
  FrameOnTestSet one(1, 32, 32, [](int, int, int) -> u16 { return 0; });
  ASSERT_EQ(one.frame.LoadFits(path, 0), ImgFrame::kLoaded);
  EXPECT_EQ(one.frame.GetThresholdLevel(2.5), 502);
  // A single frame must not start a median run, so buffer 3 stays unmade.
  EXPECT_EQ(one.frame.engine().GetBuffer(3, false), nullptr);

  FrameOnTestSet three(3, 32, 32, [](int k, int, int) -> u16 { return 100 * (k + 1); });
  ASSERT_EQ(three.frame.LoadFits(path, 0), ImgFrame::kLoaded);  // frames 500, 200, 300
  // The median of 500, 200 and 300 is 300, so the level is 302.5 cut to 302; sampling the loaded
  // frame itself would give 502.
  EXPECT_EQ(three.frame.GetThresholdLevel(2.5), 302);
}

// The registration set-up against the operation table: every interpolation, with and without
// correction grids, on a shifted and rotated random image.
TEST(ImgFrameEngineTest, RegistrationAppendsTheTableArguments) {
  // Odd and unequal sides make swapped width and height arguments show up in the pixels.
  const int w = 61, h = 47;
  FrameOnTestSet s(1, w, h, [](int, int, int) -> u16 { return 0; });
  ComputeBuffer in(w, h, RandomPixels(std::size_t(w) * h, 3));
  for (bool grids : {false, true}) {
    for (std::int32_t code = kAlignBilinear; code <= kAlignLanczos5; ++code) {
      SCOPED_TRACE(testing::Message() << "code " << code << " grids " << grids);
      ResampleCase c;
      // The same numbering as the frame uses: 17 upwards without grids, 22 upwards with them.
      c.op = (grids ? 22 : 17) + code - kAlignBilinear;
      c.w = w, c.h = h, c.cx = 25, c.cy = 20;
      // The request below gives 1.7 and -2.3 with onePixel set, which must reach the engine as 0.7
      // and -3.3.
      c.shiftX = 0.7f, c.shiftY = -3.3f;
      c.cosine = static_cast<float>(std::cos(0.05)), c.sine = static_cast<float>(std::sin(0.05));
      c.PrepareTable();
      if (grids) {
        // 8 x 6 nodes make 48 values, and a step of 8 spans 64 x 48 pixels, enough for the 61 x 47
        // image.
        c.gridColumns = 8, c.gridRows = 6, c.gridStep = 8;
        c.gridX = RandomFloats(48, 5, 1.5f);
        c.gridY = RandomFloats(48, 6, 1.5f);
      }
      // The output starts at 77 so that old content surviving the clear would show in the
      // comparison.
      ComputeBuffer out(w, h, std::vector<u16>(std::size_t(w) * h, 77));
      RegistrationRequest r;
      r.interpolation = code;
      r.input = &in, r.output = &out, r.width = w, r.height = h;
      r.shiftX = 1.7, r.shiftY = -2.3, r.onePixel = true, r.angle = 0.05;
      r.centreX = 25, r.centreY = 20;
      r.gridX = c.gridX, r.gridY = c.gridY;
      r.gridWidth = c.gridColumns, r.gridHeight = c.gridRows, r.gridStep = c.gridStep;
      r.lanczosTable = c.table;
      r.ringing = c.ringing;
      ASSERT_TRUE(s.frame.AlignRegOnDevice(r));
      EXPECT_EQ(Copy(out), RunCase(s.set, c, in, w, h));
    }
  }
}

// The registration splits its rows over the request's threads (the device's count without one);
// every count gives the same pixels.
TEST(ImgFrameEngineTest, RegistrationRunsOnTheRequestedThreadsWithTheSamePixels) {
  const int w = 67, h = 53;
  FrameOnTestSet s(1, w, h, [](int, int, int) -> u16 { return 0; });
  // Differs from the thread counts requested below, so the fallback can be told apart from a
  // request.
  s.set.device.SetCpuThreadCount(3);
  ComputeBuffer in(w, h, RandomPixels(std::size_t(w) * h, 12));
  const std::vector<float> gridX = RandomFloats(80, 13, 1.5f), gridY = RandomFloats(80, 14, 1.5f);
  for (bool grids : {false, true}) {
    for (std::int32_t code = kAlignBilinear; code <= kAlignLanczos5; ++code) {
      SCOPED_TRACE(testing::Message() << "code " << code << " grids " << grids);
      ResampleCase c;
      // The case is used for its Lanczos table alone, so the number without grids serves both
      // rounds.
      c.op = 17 + code - kAlignBilinear;
      c.PrepareTable();
      RegistrationRequest r;
      r.interpolation = code;
      r.input = &in, r.width = w, r.height = h;
      r.shiftX = -2.6, r.shiftY = 1.9, r.angle = -0.21;
      // The commas put all four assignments under the condition; without grids the spans stay
      // empty and the step is not looked at.
      if (grids) r.gridX = gridX, r.gridY = gridY, r.gridWidth = 10, r.gridHeight = 8;
      r.gridStep = 7;
      r.lanczosTable = c.table;
      r.ringing = 0.3f;
      std::vector<u16> single;
      // A single thread comes first because its pixels are the reference for the others. 0 stands
      // for no request and must fall back to the device's 3.
      for (std::int32_t threads : {1, 8, 0}) {
        ComputeBuffer out(w, h, std::span<const u16>());
        r.output = &out, r.threads = threads;
        ASSERT_TRUE(s.frame.AlignRegOnDevice(r));
        EXPECT_EQ(s.frame.engine().CpuThreadCount(), threads == 0 ? 3 : threads);
        if (threads == 1) single = Copy(out);
        EXPECT_EQ(Copy(out), single) << threads << " threads";
      }
    }
  }
}

// The request names no centre; the reference case spells it out as 1001 / 2 = 500 and 801 / 2 =
// 400. A large image makes a centre wrong by one pixel plain in the result.
TEST(ImgFrameEngineTest, RegistrationRotatesAboutTheImageCentreByDefault) {
  const int w = 1001, h = 801;
  FrameOnTestSet s(1, w, h, [](int, int, int) -> u16 { return 0; });
  ComputeBuffer in(w, h, RandomPixels(std::size_t(w) * h, 9));
  ComputeBuffer out(w, h, std::span<const u16>());
  RegistrationRequest r;
  r.input = &in, r.output = &out, r.width = w, r.height = h, r.angle = 0.3;
  ASSERT_TRUE(s.frame.AlignRegOnDevice(r));
  ResampleCase c;
  c.w = w, c.h = h, c.cx = 500, c.cy = 400;
  c.cosine = static_cast<float>(std::cos(0.3)), c.sine = static_cast<float>(std::sin(0.3));
  EXPECT_EQ(Copy(out), RunCase(s.set, c, in, w, h));
}

TEST(ImgFrameEngineTest, RegistrationRefusesUnknownInterpolationsAndUnusableBuffers) {
  const int w = 32, h = 24;
  FrameOnTestSet s(1, w, h, [](int, int, int) -> u16 { return 0; });
  ComputeBuffer in(w, h, RandomPixels(std::size_t(w) * h, 1));
  ComputeBuffer out(w, h, std::span<const u16>());
  ComputeBuffer small(w - 1, h, std::span<const u16>());
  RegistrationRequest r;
  r.input = &in, r.output = &out, r.width = w, r.height = h;
  // An unknown code is not stopped early: it runs as operation -1, so the engine itself sets the
  // error code checked below.
  r.interpolation = 99;
  EXPECT_FALSE(s.frame.AlignRegOnDevice(r));
  EXPECT_EQ(s.frame.engine().ErrorCode(), 5);  // "Requested CPU kernel not found"
  r.interpolation = kAlignLanczos3;            // without its table
  EXPECT_FALSE(s.frame.AlignRegOnDevice(r));
  r.interpolation = kAlignBilinear;
  // One column too narrow, so it does not have the result's size.
  r.output = &small;
  EXPECT_FALSE(s.frame.AlignRegOnDevice(r));
  // Input and output in the same memory: clearing the output would destroy the input.
  r.output = &in;
  EXPECT_FALSE(s.frame.AlignRegOnDevice(r));
  r.output = &out;
  // A 2 x 2 grid needs four values, and three are given.
  const std::vector<float> tooFew(3);
  r.gridX = tooFew, r.gridY = tooFew, r.gridWidth = 2, r.gridHeight = 2;
  EXPECT_FALSE(s.frame.AlignRegOnDevice(r));
}

TEST(ImgFrameEngineTest, WcsResamplingAppendsTheTableArguments) {
  const int w = 45, h = 37;
  FrameOnTestSet s(1, w, h, [](int, int, int) -> u16 { return 0; });
  // The borrowed buffer is a view of frame 0, so the random pixels copied into it below become the
  // frame's own.
  ComputeBuffer* in = s.frame.engine().BorrowBuffer(24, s.set.device.Frame(0));
  const std::vector<u16> pixels = RandomPixels(std::size_t(w) * h, 4);
  std::copy(pixels.begin(), pixels.end(), in->Data());
  for (std::int32_t op = 27; op <= 31; ++op) {
    SCOPED_TRACE(op);
    ResampleCase c;
    // The shift flag is on for the odd operations and off for the even ones, so both settings are
    // covered.
    c.op = op, c.w = w, c.h = h, c.shiftFlag = op % 2;
    c.PrepareTable();
    c.IdentityGrids(6, 1, 0.35f);
    ComputeBuffer out(w, h, std::span<const u16>());
    WcsResampleRequest r;
    r.input = in, r.output = &out, r.width = w, r.height = h;
    r.gridX = c.gridX, r.gridY = c.gridY;
    r.gridWidth = c.gridColumns, r.gridHeight = c.gridRows, r.gridStep = c.gridStep;
    r.lanczosTable = c.table, r.shift = c.shiftFlag != 0, r.ringing = c.ringing, r.op = op;
    ASSERT_TRUE(s.frame.AlignWcsOnDevice(r));
    EXPECT_EQ(Copy(out), RunCase(s.set, c, *in, w, h));
  }
}

// A failed or refused run reports false, and the frame's pixels (the input) stay as they were.
TEST(ImgFrameEngineTest, WcsResamplingFailuresLeaveTheFramePixelsAlone) {
  const int w = 30, h = 20;
  FrameOnTestSet s(1, w, h, [](int, int x, int y) -> u16 { return 100 + x + y; });
  // A copy, not a view, since it has to show later whether the frame changed.
  const std::vector<u16> before(s.set.device.Frame(0).begin(), s.set.device.Frame(0).end());
  ComputeBuffer* in = s.frame.engine().BorrowBuffer(24, s.set.device.Frame(0));
  ResampleCase c;
  c.w = w, c.h = h;
  c.IdentityGrids(5, 1, 0.0f);
  ComputeBuffer out(w, h, std::span<const u16>());
  WcsResampleRequest r;
  r.input = in, r.output = &out, r.width = w, r.height = h;
  r.gridX = c.gridX, r.gridY = c.gridY;
  r.gridWidth = c.gridColumns, r.gridHeight = c.gridRows, r.gridStep = c.gridStep;

  r.op = 17;  // not a resampling through grids
  EXPECT_FALSE(s.frame.AlignWcsOnDevice(r));
  EXPECT_EQ(s.frame.engine().ErrorCode(), 5);
  // Operation 27 is not a Lanczos one, so the empty table is no reason to refuse and each refusal
  // below comes from the field just changed.
  r.op = 27;
  r.output = in;  // the output may not be the frame itself: it is cleared first
  EXPECT_FALSE(s.frame.AlignWcsOnDevice(r));
  r.output = &out;
  // The grid now claims one row more than its arrays hold.
  r.gridHeight += 1;
  EXPECT_FALSE(s.frame.AlignWcsOnDevice(r));
  EXPECT_EQ(std::vector<u16>(s.set.device.Frame(0).begin(), s.set.device.Frame(0).end()), before);
}

TEST(ImgFrameEngineTest, DrizzleAppendsTheTableArgumentsAndRefusesShortArrays) {
  const int w = 40, h = 32, frames = 3, scale = 2;
  const std::vector<u16> pixels = RandomPixels(std::size_t(frames) * w * h, 8);
  // The frames themselves are the drizzle's input, so the random pixels go into the set rather
  // than a buffer.
  FrameOnTestSet s(frames, w, h,
                   [&](int k, int x, int y) { return pixels[(std::size_t(k) * h + y) * w + x]; });
  for (std::int32_t method : {0, 1}) {
    SCOPED_TRACE(method);
    ResampleCase c;
    c.op = 32, c.w = w, c.h = h, c.scale = scale, c.method = method, c.drop = 0.8f;
    // Frame 1 is flipped and frame 2 is left out, so wrongly passed flag arrays change the result.
    c.flip = {0, 1, 0};
    c.use = {1, 1, 0};
    c.IdentityGrids(4, frames, 0.25f);
    ComputeBuffer out(w * scale, h * scale, std::span<const u16>());
    DrizzleRequest r;
    r.output = &out, r.width = w, r.height = h, r.scale = scale, r.method = method;
    r.drop = c.drop, r.gridsX = c.gridX, r.gridsY = c.gridY;
    r.gridWidth = c.gridColumns, r.gridHeight = c.gridRows, r.gridStep = c.gridStep;
    r.flip = c.flip, r.use = c.use;
    ASSERT_TRUE(s.frame.DrizzleOnDevice(r));
    // RunCase wants an input buffer, but drizzle reads the set's frames, so a blank one is given.
    ComputeBuffer none(w, h, std::span<const u16>());
    EXPECT_EQ(Copy(out), RunCase(s.set, c, none, w * scale, h * scale));

    // Kept so that the last check can show that a refused request leaves the earlier output
    // untouched.
    const std::vector<u16> result = Copy(out);
    // Two flags for three frames.
    const std::vector<std::int32_t> shortFlags = {0, 1};
    r.flip = shortFlags;
    EXPECT_FALSE(s.frame.DrizzleOnDevice(r));
    r.flip = c.flip;
    // One value short of three full grids.
    r.gridsY = std::span<const float>(c.gridY).first(c.gridY.size() - 1);
    EXPECT_FALSE(s.frame.DrizzleOnDevice(r));
    r.gridsY = c.gridY;
    // The frame's size of 40 x 32, where scale 2 asks for 80 x 64.
    ComputeBuffer wrongSize(w, h, std::span<const u16>());
    r.output = &wrongSize;
    EXPECT_FALSE(s.frame.DrizzleOnDevice(r));
    EXPECT_EQ(Copy(out), result);
  }
}
