#include "tracker/auto_run_settings.h"

#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace {

using varnu::test::Put;

// A file written by hand at the record's offsets (4 + offset), every field off its default.
std::vector<unsigned char> HandWrittenFile(std::int32_t version) {
  std::vector<unsigned char> b(4 + kAutoRunSettingsBytes, 0);
  Put<std::int32_t>(b, 0, version);
  const std::size_t o = 4;
  Put<std::uint8_t>(b, o + 0, 0);
  Put<std::uint8_t>(b, o + 1, 0);
  Put<std::uint8_t>(b, o + 2, 0);
  Put<std::int32_t>(b, o + 4, 71);
  Put<std::uint8_t>(b, o + 8, 1);
  Put<double>(b, o + 16, 0.35);
  Put<double>(b, o + 24, 1.75);
  Put<std::uint8_t>(b, o + 32, 1);
  Put<double>(b, o + 40, 10.5);
  Put<double>(b, o + 48, 99.25);
  Put<std::uint8_t>(b, o + 56, 1);
  Put<std::int32_t>(b, o + 60, 42);
  Put<std::uint8_t>(b, o + 64, 0);
  Put<std::int32_t>(b, o + 68, 17);
  Put<std::uint8_t>(b, o + 72, 0);
  Put<std::int32_t>(b, o + 76, 7);
  Put<std::int32_t>(b, o + 80, 12);
  Put<std::int32_t>(b, o + 84, 1);
  Put<double>(b, o + 88, 2.5);
  Put<std::int32_t>(b, o + 96, -3);
  Put<std::int32_t>(b, o + 100, 9);
  Put<std::int32_t>(b, o + 104, 11);
  Put<double>(b, o + 112, 1.25);
  Put<std::uint8_t>(b, o + 128, 1);
  Put<std::uint8_t>(b, o + 129, 1);
  Put<std::uint8_t>(b, o + 130, 1);
  Put<std::int32_t>(b, o + 132, 1001);
  Put<std::int32_t>(b, o + 136, 13);
  return b;
}

AutoRunSettings HandWrittenRecord() {
  AutoRunSettings s;
  s.performExpressCalibration = s.runTracker = s.closeOnFinish = false;
  s.sensitivity = 71;
  s.limitSpeed = true;
  s.speedStart = 0.35;
  s.speedStop = 1.75;
  s.limitPA = true;
  s.paStart = 10.5;
  s.paStop = 99.25;
  s.forceGranularity = true;
  s.granularity = 42;
  s.cropSearch = false;
  s.cropAmount = 17;
  s.multithreading = false;
  s.threads = 7;
  s.tracksToVerify = 12;
  s.minConfidence = 1;
  s.maxStreak = 2.5;
  s.contrast = -3;
  s.intensity = 9;
  s.imageSelection = 11;
  s.minImageShift = 1.25;
  s.saveZeroMotion = s.skipObservations = s.skipSnapshots = true;
  s.observatorySelection = 1001;
  s.bits = 13;
  return s;
}

TEST(AutoRunSettings, FileLayoutFieldByField) {
  const auto file = HandWrittenFile(kAutoRunSettingsVersion);
  const auto decoded = DecodeAutoRunSettingsFile(file);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(*decoded, HandWrittenRecord());
  EXPECT_EQ(EncodeAutoRunSettingsFile(HandWrittenRecord()), file);
  EXPECT_EQ(EncodeAutoRunSettingsFile(AutoRunSettings{}).size(), 4 + kAutoRunSettingsBytes);
}

TEST(AutoRunSettings, Defaults) {
  const AutoRunSettings d;
  EXPECT_EQ(d.sensitivity, 50);
  EXPECT_EQ(d.speedStart, 0.2);
  EXPECT_EQ(d.speedStop, 0.8);
  EXPECT_EQ(d.paStart, 220.0);
  EXPECT_EQ(d.paStop, 340.0);
  EXPECT_EQ(d.granularity, 67);
  EXPECT_EQ(d.cropAmount, 60);
  EXPECT_EQ(d.threads, 3);
  EXPECT_EQ(d.tracksToVerify, 300);
  EXPECT_EQ(d.minConfidence, 3);
  EXPECT_EQ(d.maxStreak, 4.0);
  EXPECT_EQ(d.minImageShift, -1.0);
  EXPECT_EQ(d.observatorySelection, -1);
  EXPECT_EQ(d.bits, 3);
  EXPECT_TRUE(d.performExpressCalibration && d.runTracker && d.closeOnFinish && d.cropSearch &&
              d.multithreading);
  EXPECT_FALSE(d.limitSpeed || d.limitPA || d.forceGranularity || d.saveZeroMotion ||
               d.skipObservations || d.skipSnapshots);
}

TEST(AutoRunSettings, VersionsAndBits) {
  struct Case {
    std::int32_t version;
    std::int32_t bits;
    bool read;
    std::int32_t selection, expectedBits;
  };
  const Case cases[] = {
      {0x20007, 13, true, 11, 13}, {0x20006, 13, true, 0, 13}, {0x20007, 0, true, 11, 3},
      {0x20005, 13, false, 0, 0},  {0x20008, 13, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    auto file = HandWrittenFile(c.version);
    Put<std::int32_t>(file, 4 + 136, c.bits);
    const auto s = DecodeAutoRunSettingsFile(file);
    ASSERT_EQ(s.has_value(), c.read);
    if (!s) continue;
    EXPECT_EQ(s->imageSelection, c.selection);
    EXPECT_EQ(s->bits, c.expectedBits);
    EXPECT_EQ(s->tracksToVerify, 12);
  }
  auto shortFile = HandWrittenFile(kAutoRunSettingsVersion);
  shortFile.pop_back();
  EXPECT_FALSE(DecodeAutoRunSettingsFile(shortFile));
}

TEST(AutoRunSettings, LoadKeepsTheRecordWhenRefused) {
  varnu::test::ScopedDataDir data;
  AutoRunSettings s = HandWrittenRecord();
  EXPECT_FALSE(LoadAutoRunSettings(s));  // no file
  EXPECT_EQ(s, HandWrittenRecord());
  varnu::test::WriteFileBytes(data.path() / "auto_run_conf.dat", HandWrittenFile(0x20005));
  EXPECT_FALSE(LoadAutoRunSettings(s));
  EXPECT_EQ(s, HandWrittenRecord());

  ASSERT_TRUE(SaveAutoRunSettings(AutoRunSettings{}));
  EXPECT_EQ(varnu::test::ReadFileBytes(data.path() / "auto_run_conf.dat"),
            EncodeAutoRunSettingsFile(AutoRunSettings{}));
  EXPECT_TRUE(LoadAutoRunSettings(s));
  EXPECT_EQ(s, AutoRunSettings{});
}

TEST(AutoRunSettings, TrackerType) {
  struct Case {
    std::int32_t bits;
    bool synthetic, background;
  };
  const Case cases[] = {{3, true, false}, {5, false, false}, {7, true, false},
                        {1, true, false}, {13, false, true}, {11, true, true}};
  for (const Case& c : cases) {
    AutoRunSettings s;
    s.bits = c.bits;
    EXPECT_EQ(UsesSyntheticTracker(s), c.synthetic) << c.bits;
    EXPECT_EQ(OperatesInBackground(s), c.background) << c.bits;
  }
}

}  // namespace
