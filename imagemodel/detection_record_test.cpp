#include "imagemodel/detection_record.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

DetectionRecord Sample(int x) {
  return {.RateX = 120.0,
          .RateY = -1e9,
          .RateXEnd = 121.5,
          .RateYEnd = 1e9,
          .Spread = 4.0,
          .Peak = 65535,
          .X = x,
          .Y = -7};
}

TEST(DetectionRecordTest, RecordHasTheFixedLayout) {
  const DetectionRecordBytes b = EncodeDetectionRecord(Sample(100));
  double spread;
  std::memcpy(&spread, b.data() + 32, 8);
  EXPECT_EQ(spread, 4.0);
  EXPECT_EQ(b[40], 0xff);
  EXPECT_EQ(b[41], 0xff);
  std::int32_t x, y;
  std::memcpy(&x, b.data() + 44, 4);
  std::memcpy(&y, b.data() + 48, 4);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, -7);
  for (std::size_t i : {42u, 43u, 52u, 53u, 54u, 55u}) EXPECT_EQ(b[i], 0) << i;
  EXPECT_EQ(DecodeDetectionRecord(b), Sample(100));
}

TEST(DetectionRecordTest, ListDecodeChecksTheCountAgainstTheBytes) {
  const DetectionList two = {Sample(1), Sample(2)};
  const std::vector<unsigned char> good = EncodeDetectionList(two);
  ASSERT_EQ(good.size(), 4 + 2 * kDetectionRecordBytes);
  EXPECT_EQ(DecodeDetectionList(good), two);

  auto withCount = [&](std::int32_t count) {
    std::vector<unsigned char> bytes = good;
    std::memcpy(bytes.data(), &count, 4);
    return bytes;
  };
  struct Case {
    const char* name;
    std::vector<unsigned char> bytes;
    std::optional<std::size_t> records;
  } cases[] = {
      {"empty list", EncodeDetectionList({}), 0},
      {"no count", {}, std::nullopt},
      {"short record", std::vector<unsigned char>(good.begin(), good.end() - 1), std::nullopt},
      {"negative count", withCount(-1), std::nullopt},
      {"count beyond the bytes", withCount(0x7fffffff), std::nullopt},
      {"fewer than sent", withCount(1), 1},
  };
  for (const Case& c : cases) {
    const auto list = DecodeDetectionList(c.bytes);
    ASSERT_EQ(list.has_value(), c.records.has_value()) << c.name;
    if (list) {
      EXPECT_EQ(list->size(), *c.records) << c.name;
    }
  }
}

TEST(DetectionRecordTest, JoinKeepsSliceOrderAndRepeats) {
  const DetectionList slices[] = {{Sample(1), Sample(2)}, {}, {Sample(1)}};
  const DetectionList joined = JoinDetections(slices);
  ASSERT_EQ(joined.size(), 3u);
  EXPECT_EQ(joined[0].X, 1);
  EXPECT_EQ(joined[1].X, 2);
  EXPECT_EQ(joined[2].X, 1);

  DetectionList list = joined;
  ClearDetectionList(list);
  EXPECT_TRUE(list.empty());
}

}  // namespace
