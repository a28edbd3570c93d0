// The animated GIF writer, read back by giflib: frames, palettes, transparency of unchanged
// pixels, the loop block, the depth search and the pixels against the colour rule.

#include "viewer/gif_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "viewer/gif_decode_fixture.h"

namespace {

using varnu::test::DecodedGif;
using varnu::test::DecodeGif;
using varnu::test::ReferenceColourCount;
using varnu::test::ReferencePicture;

// A test picture in the layout AddFrame takes with pitch 0: rows top-down, four bytes a pixel, no
// padding. It starts as opaque white and Set writes colour only, so alpha stays 255. Set checks no
// bounds; x and y must lie inside the picture.
struct Rgba {
  int width, height;
  std::vector<std::uint8_t> bytes;

  Rgba(int w, int h) : width(w), height(h), bytes(static_cast<std::size_t>(w) * h * 4, 255) {}
  void Set(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::uint8_t* p = &bytes[(static_cast<std::size_t>(y) * width + x) * 4];
    p[0] = r;
    p[1] = g;
    p[2] = b;
  }
};

// Six flat bands: few colours even after dithering.
Rgba Bands(int w, int h) {
  static constexpr std::uint8_t kColours[6][3] = {{250, 20, 20},  {20, 250, 20}, {20, 20, 250},
                                                  {200, 200, 40}, {90, 90, 90},  {0, 0, 0}};
  Rgba f(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Multiplying before dividing spreads the bands evenly over the width: at w = 64, x = 10
      // gives 60 / 64 = 0, x = 11 gives 66 / 64 = 1, and the last pixel, x = 63, gives 5, the last
      // colour.
      const auto& c = kColours[x * 6 / w];
      f.Set(x, y, c[0], c[1], c[2]);
    }
  return f;
}

Rgba Noise(int w, int h, unsigned seed) {
  // The seed fixes the sequence, so a failing run can be repeated.
  std::mt19937 random(seed);
  Rgba f(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      f.Set(x, y, static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
            static_cast<std::uint8_t>(random()));
  return f;
}

// The comparison only holds at the depth the writer settled on, so a picture that may not fit at
// its start depth needs ExpectedDepth first.
std::vector<std::uint32_t> Expected(const Rgba& f, int depth) {
  return ReferencePicture(f.bytes, f.width, f.height, depth);
}

// The highest depth, counting down from start, whose picture has fewer than 256 colours.
int ExpectedDepth(const Rgba& f, int start) {
  // Depth 1 is the floor and is returned without a count, since there is nothing lower to try.
  int depth = start;
  while (depth > 1 && ReferenceColourCount(f.bytes, f.width, f.height, depth) >= 256) --depth;
  return depth;
}

TEST(GifWriterTest, ARepeatedFrameIsAllTransparentAndTheAnimationLoopsForEver) {
  const Rgba first = Bands(64, 48);
  Rgba third = first;
  // The box covers parts of three bands, and white is none of the band colours, so each of its 14
  // x 10 pixels has to count as changed.
  for (int y = 10; y < 20; ++y)
    for (int x = 30; x < 44; ++x) third.Set(x, y, 255, 255, 255);

  GifWriter writer;
  ASSERT_TRUE(writer.Begin(64, 48));
  ASSERT_TRUE(writer.AddFrame(first.bytes, 5, 16));
  ASSERT_TRUE(writer.AddFrame(first.bytes, 7, 16));
  ASSERT_TRUE(writer.AddFrame(third.bytes, 9, 16));
  EXPECT_EQ(writer.FrameCount(), 3);
  const std::vector<std::uint8_t> file = writer.End();
  EXPECT_FALSE(writer.IsBegun());

  const DecodedGif gif = DecodeGif(file);
  ASSERT_EQ(gif.error, 0);
  EXPECT_EQ(gif.width, 64);
  EXPECT_EQ(gif.height, 48);
  // A count of 0 in the loop block means endless repetition.
  EXPECT_EQ(gif.loopCount, 0);
  ASSERT_EQ(gif.frames.size(), 3u);
  const int delays[3] = {5, 7, 9};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const auto& f = gif.frames[static_cast<std::size_t>(i)];
    EXPECT_EQ(f.width, 64);
    EXPECT_EQ(f.height, 48);
    EXPECT_EQ(f.delay, delays[i]);
    // The old picture must stay on screen between frames, because a transparent pixel relies on
    // what the earlier frames left there.
    EXPECT_EQ(f.disposal, DISPOSE_DO_NOT);
    EXPECT_EQ(f.transparent, 0);
    EXPECT_EQ(f.palette.at(0), (std::array<std::uint8_t, 3>{0, 0, 0}));
  }
  // The first frame has nothing to be compared with, so it may not use the transparent entry 0 at
  // all.
  EXPECT_TRUE(std::all_of(gif.frames[0].indices.begin(), gif.frames[0].indices.end(),
                          [](std::uint8_t i) { return i != 0; }));
  EXPECT_TRUE(std::all_of(gif.frames[1].indices.begin(), gif.frames[1].indices.end(),
                          [](std::uint8_t i) { return i == 0; }));
  // The third frame carries only the changed box.
  const auto& changed = gif.frames[2].indices;
  EXPECT_EQ(std::count_if(changed.begin(), changed.end(), [](std::uint8_t i) { return i != 0; }),
            10 * 14);
  // The shown pictures are the frames laid over one another: the second holds nothing but
  // transparent pixels and still has to show the first.
  EXPECT_EQ(gif.shown[0], Expected(first, 16));
  EXPECT_EQ(gif.shown[1], Expected(first, 16));
  EXPECT_EQ(gif.shown[2], Expected(third, 16));
}

TEST(GifWriterTest, ManyColoursTakeTheHighestDepthUnder256AndTheNextFrameStartsNearIt) {
  const Rgba noise = Noise(200, 150, 7);
  const int depth = ExpectedDepth(noise, 16);
  // Without this the noise would fit at full depth and the search would go untested.
  ASSERT_LT(depth, 16);
  // The next frame starts at previous depth + 160 / previous colours, not at 16.
  const std::size_t colours = ReferenceColourCount(noise.bytes, 200, 150, depth);
  // The division is in whole numbers: 200 colours add 0 to the depth, 100 add 1 and 40 add 4, so a
  // crowded frame keeps the next start low.
  const int nextStart = std::min<int>(16, depth + static_cast<int>(160 / colours));
  // If the next start were 16 as well, the second frame could not tell this rule from a fresh
  // search at the top.
  ASSERT_LT(nextStart, 16);
  const Rgba bands = Bands(200, 150);

  GifWriter writer;
  ASSERT_TRUE(writer.Begin(200, 150));
  ASSERT_TRUE(writer.AddFrame(noise.bytes, 3, 16));
  ASSERT_TRUE(writer.AddFrame(bands.bytes, 3, 16));
  const DecodedGif gif = DecodeGif(writer.End());
  ASSERT_EQ(gif.error, 0);
  ASSERT_EQ(gif.frames.size(), 2u);
  // Up to 255 colours and the reserved entry 0 make at most 256 entries, which is what 8 bits can
  // number.
  EXPECT_EQ(gif.frames[0].paletteBits, 8);
  EXPECT_EQ(gif.shown[0], Expected(noise, depth));
  EXPECT_EQ(gif.shown[1], Expected(bands, ExpectedDepth(bands, nextStart)));
}

TEST(GifWriterTest, LowDepthGivesTwoColoursBesideTheReservedEntry) {
  const Rgba noise = Noise(64, 48, 3);
  GifWriter writer;
  ASSERT_TRUE(writer.Begin(64, 48));
  ASSERT_TRUE(writer.AddFrame(noise.bytes, 4, 1));
  const DecodedGif gif = DecodeGif(writer.End());
  ASSERT_EQ(gif.error, 0);
  ASSERT_EQ(gif.frames.size(), 1u);
  // Two colours and the reserved entry make three, one too many for a single bit, so the palette
  // takes 2 bits.
  EXPECT_EQ(gif.frames[0].paletteBits, 2);
  const std::set<std::uint8_t> used(gif.frames[0].indices.begin(), gif.frames[0].indices.end());
  EXPECT_EQ(used, (std::set<std::uint8_t>{1, 2}));
  EXPECT_EQ(gif.shown[0], Expected(noise, 1));
}

TEST(GifWriterTest, OnePixelWritesClearOneCodeAndEnd) {
  Rgba pixel(1, 1);
  pixel.Set(0, 0, 200, 100, 50);
  GifWriter writer;
  ASSERT_TRUE(writer.Begin(1, 1));
  ASSERT_TRUE(writer.AddFrame(pixel.bytes, 0, 16));
  const std::vector<std::uint8_t> file = writer.End();
  const DecodedGif gif = DecodeGif(file);
  ASSERT_EQ(gif.error, 0);
  ASSERT_EQ(gif.frames.size(), 1u);
  EXPECT_EQ(gif.shown[0], Expected(pixel, 16));
  // P = 2: clear 4, entry 1 and end 5 at 3 bits each, one sub-block of two bytes, then the
  // terminator and the trailer.
  const std::vector<std::uint8_t> tail = {2, 2, 0x4C, 0x01, 0, 0x3B};
  // Codes fill the bytes from the lowest bit up: 4 + 1 x 8 + 5 x 64 = 332 = 0x14C, stored as 0x4C,
  // 0x01. The size is asserted first because the next line steps back six bytes from the end.
  ASSERT_GE(file.size(), tail.size());
  EXPECT_EQ(std::vector<std::uint8_t>(file.end() - 6, file.end()), tail);
}

TEST(GifWriterTest, PitchesGiveTheSameFile) {
  const Rgba noise = Noise(37, 23, 11);
  const std::size_t row = 37 * 4;
  auto write = [](std::span<const std::uint8_t> bytes, std::int32_t pitch) {
    GifWriter writer;
    EXPECT_TRUE(writer.Begin(37, 23));
    EXPECT_TRUE(writer.AddFrame(bytes, 2, 16, pitch));
    return writer.End();
  };
  std::vector<std::uint8_t> padded, bottomUp;
  for (int y = 0; y < 23; ++y) {
    const auto start = noise.bytes.begin() + static_cast<std::ptrdiff_t>(y * row);
    padded.insert(padded.end(), start, start + static_cast<std::ptrdiff_t>(row));
    // Twelve filler bytes make a pitch of 160. A writer that ignored the pitch would read them as
    // three black pixels and shift the rows after them.
    padded.insert(padded.end(), 12, 0);
    // Row 22 goes in first, so the top row ends up last, as a negative pitch requires.
    const auto flipped = noise.bytes.begin() + static_cast<std::ptrdiff_t>((22 - y) * row);
    bottomUp.insert(bottomUp.end(), flipped, flipped + static_cast<std::ptrdiff_t>(row));
  }
  const std::vector<std::uint8_t> plain = write(noise.bytes, 0);
  // The plain file is held against the reference first; the two comparisons after it then carry
  // that result over to the other layouts.
  EXPECT_EQ(DecodeGif(plain).shown.at(0), Expected(noise, ExpectedDepth(noise, 16)));
  EXPECT_EQ(write(padded, static_cast<std::int32_t>(row + 12)), plain);
  EXPECT_EQ(write(bottomUp, -static_cast<std::int32_t>(row)), plain);
}

TEST(GifWriterTest, RefusesSizesAndFramesItCannotTake) {
  // The area limit is exclusive: 16384 x 16384 is exactly 2^28 and fails, and 65535 x 4097 fails
  // although each side is in range. The last two entries show that the longest side itself is
  // accepted.
  const struct {
    std::int32_t width, height;
    bool ok;
  } sizes[] = {{0, 10, false},        {10, 0, false},       {65536, 1, false}, {1, 65536, false},
               {16384, 16384, false}, {65535, 4097, false}, {1, 65535, true},  {65535, 1, true}};
  for (const auto& s : sizes) {
    GifWriter writer;
    EXPECT_EQ(writer.Begin(s.width, s.height), s.ok) << s.width << " x " << s.height;
    // A begun writer yields a file even without frames, so an empty result marks a refused Begin.
    EXPECT_EQ(writer.End().empty(), !s.ok) << s.width << " x " << s.height;
  }

  const Rgba small(4, 4);
  GifWriter writer;
  EXPECT_FALSE(writer.AddFrame(small.bytes, 1, 16));
  EXPECT_TRUE(writer.End().empty());
  ASSERT_TRUE(writer.Begin(4, 4));
  // One byte short of the 64 that a 4 x 4 picture needs.
  EXPECT_FALSE(writer.AddFrame(std::span(small.bytes).first(small.bytes.size() - 1), 1, 16));
  // The buffer is long enough here, but a pitch of 8 cannot hold a row of 16 bytes.
  EXPECT_FALSE(writer.AddFrame(small.bytes, 1, 16, 8));
  // A refused frame must leave the writer begun and add nothing to the file, hence exactly one
  // frame at the end.
  EXPECT_TRUE(writer.AddFrame(small.bytes, 1, 16));
  EXPECT_EQ(DecodeGif(writer.End()).frames.size(), 1u);
}

}  // namespace
