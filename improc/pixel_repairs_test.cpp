/*
 * Checks hot pixel detection and repair, normalisation and inversion on small images built in
 * memory. The detection tests set bright pixels on a known background, run MaskOf and compare the
 * positions that Marked lists. Expected medians are either written out or computed separately by
 * sorting, so they do not rely on the code under test.
 */
#include "improc/pixel_repairs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr int kSize = 32;

struct Image {
  int width, height;
  std::vector<std::uint16_t> pixels;

  std::uint16_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// 1000 +- 5 in a fixed scatter.
Image NoisyFlat() {
  // The remainder runs from 0 to 10, so values lie in 995..1005 and are the same in every run.
  Image image{kSize, kSize, std::vector<std::uint16_t>(kSize * kSize)};
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      image.at(x, y) = static_cast<std::uint16_t>(995 + (x * 7 + y * 13 + (x * y) % 5) % 11);
  return image;
}

std::vector<std::uint16_t> MaskOf(const Image& image) {
  // Filled with 77 so that a pixel FindHotPixels failed to write would count as marked.
  std::vector<std::uint16_t> mask(image.pixels.size(), 77);
  FindHotPixels(image.pixels, image.width, image.height, mask);
  return mask;
}

std::vector<std::size_t> Marked(const std::vector<std::uint16_t>& mask) {
  std::vector<std::size_t> marked;
  for (std::size_t i = 0; i < mask.size(); ++i)
    if (mask[i] != 0) marked.push_back(i);
  return marked;
}

// Has no edge checks, so (x, y) must not lie on the border.
std::uint16_t SortedMedianAround(Image image, int x, int y) {
  std::vector<std::uint16_t> values;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (dx != 0 || dy != 0) values.push_back(image.at(x + dx, y + dy));
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

TEST(PixelRepairsTest, IsolatedHotPixelIsReplacedStarsStay) {
  Image image = NoisyFlat();
  image.at(10, 10) = 5000;
  // The nine equal pixels fill over a quarter of each 5 x 5 block around them, so the 75 % point
  // is 5000 itself and none exceeds it.
  for (int y = 19; y <= 21; ++y)
    for (int x = 19; x <= 21; ++x) image.at(x, y) = 5000;  // flat-topped star
  // The peak has no brighter neighbour but still passes as a star: the 75 % point falls on the
  // 3000 values, so the ratio is about 4000 / 2000 = 2, below the limit of 3.
  const std::array<std::array<int, 3>, 3> profile = {
      {{3000, 4000, 3000}, {4000, 5000, 4000}, {3000, 4000, 3000}}};
  for (int dy = 0; dy < 3; ++dy)
    for (int dx = 0; dx < 3; ++dx) image.at(5 + dx, 24 + dy) = profile[dy][dx];  // peaked star

  const std::vector<std::uint16_t> mask = MaskOf(image);
  ASSERT_EQ(Marked(mask), std::vector<std::size_t>{10 * kSize + 10});
  const std::uint16_t expected = SortedMedianAround(image, 10, 10);
  Image repaired = image;
  ReplaceHotPixels(repaired.pixels, kSize, kSize, mask);
  EXPECT_EQ(repaired.at(10, 10), expected);
  // Putting the hot value back lets one comparison show that no other pixel changed.
  repaired.at(10, 10) = 5000;
  EXPECT_EQ(repaired.pixels, image.pixels);
}

// Blocks cut off by the border must still detect. On zeros the mark would be the 75 % point, 0,
// which means not hot.
TEST(PixelRepairsTest, HotPixelTestCases) {
  struct Case {
    const char* name;
    int background;
    int x, y;
    bool hot;
  };
  for (const Case& c : {Case{"corner", 1000, 0, 0, true}, Case{"edge", 1000, 15, 0, true},
                        Case{"on zeros: q75 is 0", 0, 12, 12, false}}) {
    SCOPED_TRACE(c.name);
    Image image{kSize, kSize, std::vector<std::uint16_t>(kSize * kSize, c.background)};
    image.at(c.x, c.y) = 5000;
    EXPECT_EQ(Marked(MaskOf(image)).size(), c.hot ? 1u : 0u);
  }
}

TEST(PixelRepairsTest, CornerPixelTakesTheMiddleOfItsThreeNeighbours) {
  // The 500 filling differs from the three neighbours, so reading beyond them would shift the
  // median.
  Image image{4, 3, std::vector<std::uint16_t>(12, 500)};
  image.at(0, 0) = 5000;
  image.at(1, 0) = 1010;
  image.at(0, 1) = 990;
  image.at(1, 1) = 1000;
  EXPECT_EQ(MedianOfNeighbours(image.pixels, 4, 3, 0, 0), 1000);
  const std::vector<std::uint16_t> one = {7};
  const std::vector<std::uint16_t> two = {7, 9};
  EXPECT_EQ(MedianOfNeighbours(one, 1, 1, 0, 0), 0);
  // Two pixels leave one neighbour, whose value is returned directly.
  EXPECT_EQ(MedianOfNeighbours(two, 2, 1, 0, 0), 9);
}

TEST(PixelRepairsTest, ReplacedPixelsTakePartInLaterMedians) {
  std::vector<std::uint16_t> row = {10, 20, 30};
  ReplaceHotPixels(row, 3, 1, std::vector<std::uint16_t>(3, 1));
  // 20; then the median of {20, 30}; then that of the new 30.
  EXPECT_EQ(row, (std::vector<std::uint16_t>{20, 30, 30}));
}

TEST(PixelRepairsTest, NormalisationToTheUpperMiddleBackground) {
  // Sorted, index 4 / 2 = 2 holds 3000; the input is unsorted on purpose to need the sort.
  const double reference = NormalisationReference({4000, 1000, 3000, 2000});
  EXPECT_EQ(reference, 3000);
  EXPECT_EQ(NormalisationReference({}), 0);
  EXPECT_EQ(NormalisationFactor(reference, 1000), 3.0);
  EXPECT_EQ(NormalisationFactor(reference, 4000), 0.75);
  EXPECT_EQ(NormalisationFactor(reference, 0), 1.0);

  std::vector<std::uint16_t> first = {1000, 30000, 0};
  ScalePixels(first, 3.0);
  // 30000 * 3 = 90000 is clamped.
  EXPECT_EQ(first, (std::vector<std::uint16_t>{3000, 65535, 0}));
  std::vector<std::uint16_t> last = {4000, 1001};
  ScalePixels(last, 0.75);
  // 1001 * 0.75 = 750.75 is truncated, not rounded.
  EXPECT_EQ(last, (std::vector<std::uint16_t>{3000, 750}));
}

TEST(PixelRepairsTest, InvertingTwiceRestoresThePixels) {
  const std::vector<std::uint16_t> original = {0, 1, 32768, 65535};
  std::vector<std::uint16_t> pixels = original;
  InvertPixelValues(pixels);
  EXPECT_EQ(pixels, (std::vector<std::uint16_t>{65535, 65534, 32767, 0}));
  InvertPixelValues(pixels);
  EXPECT_EQ(pixels, original);
}

}  // namespace
