#include "review/track_viewer_settings.h"

#include <gtest/gtest.h>

#include "foundation/paths.h"
#include "tests/test_support.h"

namespace {

using review::TrackViewerSettings;
using varnu::test::ReadFileBytes;
using varnu::test::ScopedDataDir;
using varnu::test::WriteFileBytes;
using Bytes = std::vector<unsigned char>;

std::int32_t Int32At(const Bytes& b, std::size_t offset) {
  std::int32_t v = 0;
  std::memcpy(&v, b.data() + offset, sizeof v);
  return v;
}

TEST(TrackViewerSettings, FieldsLieAtTheirOffsets) {
  const TrackViewerSettings s{false, true, 1500, 1, 1, true};
  const Bytes b = review::EncodeTrackViewerSettings(s);
  ASSERT_EQ(b.size(), 4u + 72u);
  EXPECT_EQ(Int32At(b, 0), 0x20000);
  EXPECT_EQ(b[4 + 0], 0);
  EXPECT_EQ(b[4 + 1], 1);
  EXPECT_EQ(Int32At(b, 4 + 4), 1500);
  EXPECT_EQ(Int32At(b, 4 + 8), 1);
  EXPECT_EQ(Int32At(b, 4 + 12), 1);
  EXPECT_EQ(b[4 + 48], 1);
  for (std::size_t i : {2u, 3u}) EXPECT_EQ(b[4 + i], 0) << i;
  for (std::size_t i = 16; i < 48; ++i) ASSERT_EQ(b[4 + i], 0) << i;
  for (std::size_t i = 49; i < 72; ++i) ASSERT_EQ(b[4 + i], 0) << i;
}

TEST(TrackViewerSettings, MissingOtherVersionOrShortFilesGiveTheDefaults) {
  ScopedDataDir data;
  const std::string path = DataFolderFile("/settings_track_viewer.dat");
  const TrackViewerSettings changed{false, false, 50, 1, 1, true};
  const auto expectDefaults = [](const TrackViewerSettings& s) {
    EXPECT_TRUE(s.showKnown && s.showUnknown);
    EXPECT_EQ(s.periodMs, 250);
    EXPECT_EQ(s.zoom, 0);
    EXPECT_EQ(s.combine, 0);
    EXPECT_FALSE(s.fullStack);
  };
  TrackViewerSettings s = changed;
  EXPECT_FALSE(review::LoadTrackViewerSettings(s));
  expectDefaults(s);

  Bytes other = review::EncodeTrackViewerSettings(changed);
  other[0] = 0xff, other[1] = 0xff, other[2] = 0x01;  // 0x1ffff
  WriteFileBytes(path, other);
  s = changed;
  EXPECT_FALSE(review::LoadTrackViewerSettings(s));
  expectDefaults(s);

  Bytes shortFile = review::EncodeTrackViewerSettings(changed);
  shortFile.resize(4 + 71);
  WriteFileBytes(path, shortFile);
  s = changed;
  EXPECT_FALSE(review::LoadTrackViewerSettings(s));
  expectDefaults(s);
}

TEST(TrackViewerSettings, SavedRecordLoadsBack) {
  ScopedDataDir data;
  const TrackViewerSettings s{true, false, 3000, 1, 0, true};
  ASSERT_TRUE(review::SaveTrackViewerSettings(s));
  EXPECT_EQ(ReadFileBytes(DataFolderFile("/settings_track_viewer.dat")),
            review::EncodeTrackViewerSettings(s));
  TrackViewerSettings read;
  ASSERT_TRUE(review::LoadTrackViewerSettings(read));
  EXPECT_EQ(read.showKnown, true);
  EXPECT_EQ(read.showUnknown, false);
  EXPECT_EQ(read.periodMs, 3000);
  EXPECT_EQ(read.zoom, 1);
  EXPECT_EQ(read.combine, 0);
  EXPECT_EQ(read.fullStack, true);
}

}  // namespace
