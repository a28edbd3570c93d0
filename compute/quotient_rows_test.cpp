// The quotient rows a group of motions shares: a frame keeps the rows its motions read at once.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "compute/quotient_rows.h"

namespace {

using u16 = std::uint16_t;

// Rows first to first + rows - 1 of frame 1 are made, the median then changes in place: the
// rows the ring still holds keep their first quotients, the others would be made afresh.
TEST(QuotientRowsTest, AFrameKeepsTheRowsAskedForAtOnce) {
  constexpr int kW = 40, kH = 160, kFrames = 2;
  std::vector<u16> pixels(static_cast<std::size_t>(kFrames) * kW * kH);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<u16>(1000 + i % 97);
  std::vector<u16> median(static_cast<std::size_t>(kW) * kH, 990), spread(median.size(), 10);
  const auto row = [&](int b) { return pixels.data() + (static_cast<std::size_t>(kH) + b) * kW; };
  for (const int rows : {8, 21, 64}) {
    QuotientRows quotients(kFrames, kW);
    quotients.Reset(median.data(), spread.data(), rows);
    constexpr int kFirst = 30;
    std::vector<std::vector<float>> first;
    for (int b = kFirst; b < kFirst + rows; ++b) {
      const float* q = quotients.Row(1, row(b), b);
      first.emplace_back(q, q + kW);
    }
    std::fill(median.begin(), median.end(), u16{980});
    for (int b = kFirst; b < kFirst + rows; ++b) {
      const float* q = quotients.Row(1, row(b), b);
      EXPECT_EQ(std::vector<float>(q, q + kW), first[b - kFirst]) << rows << " rows, row " << b;
    }
    // A row past them is made from the median as it is now.
    const int past = kFirst + rows;
    const float* q = quotients.Row(1, row(past), past);
    EXPECT_EQ(q[0], static_cast<float>(row(past)[0] - 980) / 10.0f) << rows << " rows";
    std::fill(median.begin(), median.end(), u16{990});
  }
}

}  // namespace
