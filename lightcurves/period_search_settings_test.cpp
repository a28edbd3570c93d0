// The period search's settings file in both versions, and the periodogram's scale file.

#include "lightcurves/period_search_settings.h"

#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace {

using varnu::test::Get;
using varnu::test::Put;
using varnu::test::ReadFileBytes;
using varnu::test::WriteFileBytes;

// A file written field by field at the documented offsets.
std::vector<unsigned char> FileBytes(std::int32_t version, std::size_t size, std::int32_t threads) {
  std::vector<unsigned char> b(size, 0);
  Put<std::int32_t>(b, 0, version);
  Put<double>(b, 4, 1.5);
  Put<double>(b, 12, 20.0);
  Put<std::int32_t>(b, 20, 3000);
  Put<std::int32_t>(b, 24, 6);
  Put<std::int32_t>(b, 28, 1);
  Put<std::int32_t>(b, 32, 1);
  Put<std::int32_t>(b, 36, threads);
  // A 40-byte buffer ends right after the thread count, so these writes would run past its end.
  if (size >= 57) {
    b[40] = 1;
    Put<double>(b, 41, 0.2);
    Put<double>(b, 49, 1.25);
  }
  return b;
}

TEST(PeriodSearchSettingsTest, ReadsBothVersionsAndLowersThreadsToTheProcessors) {
  // A 57-byte file of the old version still gives the default amplitude fields, since its tail is
  // not read, while a new version cut to 40 bytes is refused whole. threadsSeen is the count after
  // the cap of 8 processors: 16 becomes 8, 2 stays 2, and a refused file leaves the default 1.
  const struct {
    std::int32_t version;
    std::size_t size;
    std::int32_t threads;
    bool read;
    std::uint8_t thresholding;
    double minAmplitude, maxAmplitude;
    std::int32_t threadsSeen;
  } cases[] = {
      {0x20001, 57, 4, true, 1, 0.2, 1.25, 4},  {0x20001, 57, 16, true, 1, 0.2, 1.25, 8},
      {0x20000, 40, 16, true, 0, 0.05, 3.0, 8}, {0x20000, 57, 2, true, 0, 0.05, 3.0, 2},
      {0x20001, 40, 2, false, 0, 0.05, 3.0, 1}, {0x20002, 57, 2, false, 0, 0.05, 3.0, 1},
      {0x1FFFF, 57, 2, false, 0, 0.05, 3.0, 1},
  };
  for (const auto& c : cases) {
    varnu::test::ScopedDataDir data;
    WriteFileBytes(data.path() / "period_search_settings.dat",
                   FileBytes(c.version, c.size, c.threads));
    const PeriodSearchSettings s = LoadPeriodSearchSettings(8);
    SCOPED_TRACE(c.version);
    // Each value in the file differs from its default, so a field that was skipped or read from
    // the wrong offset shows up here.
    EXPECT_EQ(s.start, c.read ? 1.5 : 0.5);
    EXPECT_EQ(s.stop, c.read ? 20.0 : 12.0);
    EXPECT_EQ(s.steps, c.read ? 3000 : 8000);
    EXPECT_EQ(s.order, c.read ? 6 : 4);
    EXPECT_EQ(s.timeUnit, c.read ? 1 : 2);
    EXPECT_EQ(s.modelKind, c.read ? 1 : 0);
    EXPECT_EQ(s.threads, c.threadsSeen);
    EXPECT_EQ(s.amplitudeThresholding, c.thresholding);
    EXPECT_EQ(s.minAmplitude, c.minAmplitude);
    EXPECT_EQ(s.maxAmplitude, c.maxAmplitude);
  }
}

TEST(PeriodSearchSettingsTest, WritesTheNewVersionAtItsOffsets) {
  varnu::test::ScopedDataDir data;
  // Nothing has been saved yet, so this is the missing file case; the default single thread passes
  // the cap of 4 unchanged.
  EXPECT_EQ(LoadPeriodSearchSettings(4), PeriodSearchSettings{});
  PeriodSearchSettings s;
  s.start = 0.25;
  s.stop = 7.5;
  s.steps = 123;
  s.order = 9;
  s.timeUnit = 0;
  s.threads = 3;
  s.amplitudeThresholding = 1;
  s.minAmplitude = 0.1;
  s.maxAmplitude = 2.5;
  SavePeriodSearchSettings(s);
  // Checks the raw bytes, because a layout change made alike in encoder and decoder would still
  // pass the round trip at the end.
  const auto b = ReadFileBytes(data.path() / "period_search_settings.dat");
  ASSERT_EQ(b.size(), 57u);
  EXPECT_EQ(Get<std::int32_t>(b, 0), 0x20001);
  EXPECT_EQ(Get<double>(b, 4), 0.25);
  EXPECT_EQ(Get<double>(b, 12), 7.5);
  EXPECT_EQ(Get<std::int32_t>(b, 20), 123);
  EXPECT_EQ(Get<std::int32_t>(b, 24), 9);
  EXPECT_EQ(Get<std::int32_t>(b, 28), 0);
  EXPECT_EQ(Get<std::int32_t>(b, 36), 3);
  EXPECT_EQ(b[40], 1);
  EXPECT_EQ(Get<double>(b, 41), 0.1);
  EXPECT_EQ(Get<double>(b, 49), 2.5);
  // Equality holds only because the 3 saved threads are within the 4 processors given; a lower
  // count would cap them.
  EXPECT_EQ(LoadPeriodSearchSettings(4), s);
}

TEST(PeriodSearchSettingsTest, PeriodogramScaleFile) {
  varnu::test::ScopedDataDir data;
  // Both fallbacks are tried, as one alone could not be told from a fixed answer.
  EXPECT_TRUE(LoadPeriodogramLogarithmic(true));
  EXPECT_FALSE(LoadPeriodogramLogarithmic(false));
  SavePeriodogramLogarithmic(true);
  const auto b = ReadFileBytes(data.path() / "periodogram_conf.dat");
  ASSERT_EQ(b.size(), 5u);
  EXPECT_EQ(Get<std::int32_t>(b, 0), 0x1ffff);
  EXPECT_EQ(b[4], 1);
  // The fallback is the opposite of the saved flag, so true can only come from the file.
  EXPECT_TRUE(LoadPeriodogramLogarithmic(false));
  std::vector<unsigned char> other = b;
  // Only the version changes and the flag byte stays 1, so false below shows that the flag was
  // ignored.
  Put<std::int32_t>(other, 0, 0x20000);
  WriteFileBytes(data.path() / "periodogram_conf.dat", other);
  EXPECT_FALSE(LoadPeriodogramLogarithmic(false));
}

}  // namespace
