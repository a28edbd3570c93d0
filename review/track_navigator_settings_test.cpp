/*
 * Checks the settings file against bytes laid out by hand, so the encoder and decoder cannot pass
 * by sharing a wrong layout. StoredFile and Stored describe the same settings, one as bytes and
 * one as a struct; loading is checked from the first to the second and saving the other way.
 */
#include "review/track_navigator_settings.h"

#include <gtest/gtest.h>

#include "foundation/paths.h"
#include "tests/test_support.h"

namespace {

using review::LoadTrackNavigatorSettings;
using review::SaveTrackNavigatorSettings;
using review::TrackNavigatorSettings;
using varnu::test::Put;
using varnu::test::ReadFileBytes;
using varnu::test::ScopedDataDir;
using varnu::test::WriteFileBytes;

// The name is spelled out here, so changing the constant in the header makes these tests fail.
std::string FilePath() {
  return DataFolderFile("/settings_trk_nav.dat");
}

// The version word, then the 64-byte record with every field set, reserved bytes included.
std::vector<unsigned char> StoredFile(std::int32_t version, double threshold,
                                      std::size_t size = 68) {
  std::vector<unsigned char> b(68, 0);
  Put<std::int32_t>(b, 0, version);
  Put<std::uint8_t>(b, 4 + 0, 0);  // highlight off
  Put<std::uint8_t>(b, 4 + 3, 0x5A);
  Put<double>(b, 4 + 8, threshold);
  Put<std::uint8_t>(b, 4 + 30, 0xA5);
  for (std::size_t field = 40; field < 44; ++field) Put<std::uint8_t>(b, 4 + field, 1);
  Put<std::uint8_t>(b, 4 + 63, 0x7E);
  // A size of 67 drops the last reserved byte and so makes a file one byte short.
  b.resize(size);
  return b;
}

// The reserved marks match record offsets 3, 30 and 63: reserved2 starts at 16, so 30 is its index
// 14, and reserved3 starts at 44, so 63 is its index 19.
TrackNavigatorSettings Stored(double threshold) {
  TrackNavigatorSettings s;
  s.highlight = 0;
  s.reserved1[2] = 0x5A;
  s.altAzThreshold = threshold;
  s.reserved2[14] = 0xA5;
  s.plainPaSort = s.csvSnrFlux = s.csvFinalPosition = s.csvApplyToAutoRun = 1;
  s.reserved3[19] = 0x7E;
  return s;
}

TEST(TrackNavigatorSettings, DefaultsWithoutFile) {
  ScopedDataDir data;
  // Starts from values other than the defaults, so the failed load has to overwrite them.
  TrackNavigatorSettings s = Stored(5.0);
  EXPECT_FALSE(LoadTrackNavigatorSettings(s));
  EXPECT_EQ(s.highlight, 1);
  EXPECT_EQ(s.altAzThreshold, 2.0);
  EXPECT_EQ(s.plainPaSort, 0);
  EXPECT_EQ(s.csvSnrFlux + s.csvFinalPosition + s.csvApplyToAutoRun, 0);
  EXPECT_EQ(s, TrackNavigatorSettings{});
}

TEST(TrackNavigatorSettings, ReadsAHandWrittenFileAndRefusesOthers) {
  // The threshold 0.001 lies below the settings window's minimum of 0.01 and is still read
  // unchanged; only an exact 0 is replaced.
  struct Case {
    std::int32_t version;
    double threshold;
    std::size_t size;
    bool read;
    double expectedThreshold;
  } cases[] = {
      {0x1FFFF, 0.75, 68, true, 0.75},
      {0x1FFFF, 0.0, 68, true, 2.0},  // a stored 0 reads as the default
      {0x1FFFF, 0.001, 68, true, 0.001},
      {0x20000, 0.75, 68, false, 2.0},
      {0x1FFFF, 0.75, 67, false, 2.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.version << " " << c.threshold << " " << c.size);
    ScopedDataDir data;
    WriteFileBytes(FilePath(), StoredFile(c.version, c.threshold, c.size));
    TrackNavigatorSettings s;
    EXPECT_EQ(LoadTrackNavigatorSettings(s), c.read);
    EXPECT_EQ(s, c.read ? Stored(c.expectedThreshold) : TrackNavigatorSettings{});
  }
}

TEST(TrackNavigatorSettings, WritesEveryFieldAtItsOffset) {
  ScopedDataDir data;
  SaveTrackNavigatorSettings(Stored(0.75));
  EXPECT_EQ(ReadFileBytes(FilePath()), StoredFile(0x1FFFF, 0.75));
}

}  // namespace
