/*
 * Checks how kernel text is parsed and normalised, and what a parsed kernel makes of a 16-bit
 * frame. Each test sends text through ParseKernelText, then looks at the values or hands them to
 * the convolution calls. The pixel tests use the Ramp frame, whose value At recomputes for a
 * position, so a wrong neighbour or weight shows up as a wrong number.
 */
#include "improc/convolve_kernel.h"

#include <gtest/gtest.h>

namespace {

constexpr int kW = 7, kH = 5;

// Pixel (x, y) holds 100 x y + 10 x x + 1: every sample of a kernel is told apart.
std::vector<std::uint16_t> Ramp() {
  std::vector<std::uint16_t> f(kW * kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) f[y * kW + x] = static_cast<std::uint16_t>(100 * y + 10 * x + 1);
  return f;
}

int At(int x, int y) {
  return 100 * y + 10 * x + 1;
}

TEST(ConvolveKernel, TextParsesIntoRowsColumnsAndANormalisedSum) {
  // Blank fields and blank lines count for nothing, and short rows are filled with 0 up to the
  // longest one. Values are divided by their sum only when it exceeds 1: 1, 2, 3 and the filler 0
  // add up to 6 and become 1/6, 2/6, 3/6 and 0.
  struct Case {
    const char* text;
    int rows, columns;
    std::vector<double> values;
  } cases[] = {
      {"", 0, 0, {}},
      {"1", 1, 1, {1}},
      {"1,1\n1", 2, 2, {1 / 3.0, 1 / 3.0, 1 / 3.0, 0}},
      {" 1 ,\t2\r\n,,3,\n\n", 2, 2, {1 / 6.0, 2 / 6.0, 3 / 6.0, 0}},
      {"-1,2,-1\n-1,2,-1", 2, 3, {-1, 2, -1, -1, 2, -1}},  // sum 0: as typed
      {"0.5,0.25", 1, 2, {0.5, 0.25}},                     // sum below 1: as typed
      {"x,2", 1, 2, {0, 1}},                               // no number reads as 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto k = ParseKernelText(c.text);
    ASSERT_TRUE(k);
    EXPECT_EQ(k->rows, c.rows);
    EXPECT_EQ(k->columns, c.columns);
    ASSERT_EQ(k->values.size(), c.values.size());
    for (std::size_t i = 0; i < c.values.size(); ++i) EXPECT_DOUBLE_EQ(k->values[i], c.values[i]);
  }
}

TEST(ConvolveKernel, ANumberLongerThan255CharactersIsRefused) {
  EXPECT_TRUE(ParseKernelText(std::string(255, '1')));
  // The refused field is 256 zeros and a 1, worth just 1, so length decides and not magnitude; one
  // such field rejects the whole text.
  EXPECT_FALSE(ParseKernelText("1," + std::string(256, '0') + "1"));
}

TEST(ConvolveKernel, OutputSumsTheSamplesRightAndBelowInsideTheFramePlusAnOffset) {
  const std::vector<std::uint16_t> frame = Ramp();
  struct Case {
    const char* text;
    int x, y;
    double expected;
  } cases[] = {
      {"", 3, 2, 50000},
      {"", 6, 4, 50000},
      {"1", 3, 2, At(3, 2) + 50000.0},
      {"1,1\n1", 2, 1, (At(2, 1) + At(3, 1) + At(2, 2)) / 3.0 + 50000},
      {"1,1\n1", 6, 1, (At(6, 1) + At(6, 2)) / 3.0 + 50000},  // right edge: left out
      {"1,1\n1", 6, 4, At(6, 4) / 3.0 + 50000},               // corner
      {"-1,0,1\n-2,0,2\n-1,0,1", 2, 1, 4 * 20 + 50000},
      {"-1,0,1\n-2,0,2\n-1,0,1", 5, 3, -At(5, 3) - 2.0 * At(5, 4) + 50000},  // left column inside
      {"0,-40000", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.text << " at " << c.x << "," << c.y);
    const auto k = ParseKernelText(c.text);
    ASSERT_TRUE(k);
    // The cast drops the fraction: 121 + 131 + 221 = 473, a third of it is 157.67, and the pixel
    // must be 50157, not 50158.
    EXPECT_EQ(ConvolveFramePixel(frame, kW, kH, c.x, c.y, *k),
              static_cast<std::uint16_t>(c.expected));
  }
}

TEST(ConvolveKernel, AnEmptyKernelGives50000EverywhereAndABlurOfABrightSkySaturates) {
  EXPECT_EQ(ConvolveFrame(Ramp(), kW, kH, *ParseKernelText("")),
            std::vector<std::uint16_t>(kW * kH, 50000));
  // 15600 + 50000 = 65600 does not fit in 16 bits; it must stop at 65535 rather than wrap round to
  // 64.
  const std::vector<std::uint16_t> bright(kW * kH, 15600);
  EXPECT_EQ(ConvolveFrame(bright, kW, kH, *ParseKernelText("1")),
            std::vector<std::uint16_t>(kW * kH, 65535));
}

TEST(ConvolveKernel, PresetsReadBackAsTheirKernels) {
  struct Case {
    int index;
    const char* name;
    int side;
    double sum;  // of the kernel as typed
    double first;
  } cases[] = {
      {0, "Box blur", 3, 1.0, 0.111111},    {1, "Gaussian blur", 7, 1068, 0},
      {2, "Horizontal line", 3, 0, -1},     {3, "Vertical line", 3, 0, -1},
      {4, "Edge detection", 3, 0, -1},      {5, "Sobel edge horizontal", 3, 0, -1},
      {6, "Sobel edge vertical", 3, 0, -1}, {7, "Laplacian", 3, 0, 0},
      {8, "Laplacian Gaussian", 5, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ConvolvePresetName(c.index), c.name);
    const auto k = ParseKernelText(ConvolvePresetText(c.index));
    ASSERT_TRUE(k);
    EXPECT_EQ(k->rows, c.side);
    EXPECT_EQ(k->columns, c.side);
    double sum = 0;
    for (double v : k->values) sum += v;
    // Parsing has already divided by a typed sum above 1, so it is multiplied back: the Gaussian's
    // 1 becomes 1068. The tolerance is there for the box blur, whose six-digit ninths add up to
    // 0.999999.
    EXPECT_NEAR(sum * std::max(1.0, c.sum), c.sum, 1e-5);
    EXPECT_NEAR(k->values[0], c.first / std::max(1.0, c.sum), 1e-6);
  }
  EXPECT_EQ(ConvolvePresetText(2), "-1,-1,-1\r\n 2, 2, 2\r\n-1,-1,-1\r\n");
  EXPECT_EQ(ConvolvePresetText(0).substr(0, 9), "0.111111,");
  EXPECT_EQ(ConvolvePresetText(1).substr(0, 11), "  0,  0,  0");
  const auto gauss = ParseKernelText(ConvolvePresetText(1));
  // Row 3, column 3 is the centre of the 7 x 7 kernel, typed as 100.
  EXPECT_DOUBLE_EQ(gauss->values[3 * 7 + 3], 100 / 1068.0);
  EXPECT_TRUE(ConvolvePresetText(9).empty());
}

}  // namespace
