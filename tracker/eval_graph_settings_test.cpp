#include "tracker/eval_graph_settings.h"

#include <gtest/gtest.h>

#include "foundation/paths.h"
#include "tests/test_support.h"

namespace {

using varnu::test::Put;
using varnu::test::ReadFileBytes;
using varnu::test::ScopedDataDir;
using varnu::test::WriteFileBytes;

EvalGraphSettings Chosen() {
  EvalGraphSettings s;
  s.region = kRegionOuter;
  s.property = kPropertyImageShift;
  s.plotSymbol = 2;
  s.plotSize = 1;
  s.transparent = 1;
  s.scale = kScaleZeroMax;
  return s;
}

TEST(EvalGraphSettingsTest, FileRoundTripWithTheRecordsOffsets) {
  ScopedDataDir data;
  ASSERT_TRUE(SaveEvalGraphSettings(Chosen()));
  const auto bytes = ReadFileBytes(DataFolderFile("/settings_eval_img_graph.dat"));
  ASSERT_EQ(bytes.size(), 4u + 80u);
  // A record written by hand at the documented offsets reads back the same way.
  std::vector<unsigned char> hand(84, 0);
  Put<std::int32_t>(hand, 0, 0x20007);
  Put<std::int32_t>(hand, 4 + 0, 2);
  Put<std::int32_t>(hand, 4 + 4, 4);
  Put<std::int32_t>(hand, 4 + 8, 2);
  Put<std::int32_t>(hand, 4 + 12, 1);
  Put<std::uint8_t>(hand, 4 + 16, 1);
  Put<std::int32_t>(hand, 4 + 20, 2);
  EXPECT_EQ(bytes, hand);
  EvalGraphSettings read;
  EXPECT_TRUE(LoadEvalGraphSettings(read));
  EXPECT_EQ(read, Chosen());
}

TEST(EvalGraphSettingsTest, DefaultsUnlessAKnownRecordIsRead) {
  ScopedDataDir data;
  EvalGraphSettings read = Chosen();
  EXPECT_FALSE(LoadEvalGraphSettings(read));
  EXPECT_EQ(read, EvalGraphSettings{});
  EXPECT_EQ(read.plotSymbol, 1);
  EXPECT_EQ(read.scale, kScaleOutlierBounds);
  std::vector<unsigned char> other = EncodeEvalGraphFile(Chosen());
  Put<std::int32_t>(other, 0, 0x20006);
  WriteFileBytes(DataFolderFile("/settings_eval_img_graph.dat"), other);
  EXPECT_FALSE(LoadEvalGraphSettings(read));
  EXPECT_EQ(read, EvalGraphSettings{});
  std::vector<unsigned char> shortFile = EncodeEvalGraphFile(Chosen());
  shortFile.resize(60);
  EXPECT_FALSE(DecodeEvalGraphFile(shortFile));
}

TEST(EvalGraphSettingsTest, ChoicesOutsideTheMenusTakeTheDefaults) {
  EvalGraphSettings odd = Chosen();
  odd.region = 3;
  odd.property = -1;
  odd.plotSymbol = 7;
  odd.plotSize = 3;
  odd.transparent = 2;
  odd.scale = 4;
  EXPECT_EQ(SanitizeEvalGraphSettings(odd), EvalGraphSettings{});
  EXPECT_EQ(SanitizeEvalGraphSettings(Chosen()), Chosen());
}

}  // namespace
