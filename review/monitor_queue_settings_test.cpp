#include "review/monitor_queue_settings.h"

#include <gtest/gtest.h>

#include "foundation/paths.h"
#include "tests/test_support.h"

namespace {

using review::MonitorQueueSettings;
using varnu::test::Put;
using varnu::test::PutText;
using varnu::test::ReadFileBytes;
using varnu::test::ScopedDataDir;
using varnu::test::WriteFileBytes;
using Bytes = std::vector<unsigned char>;

std::string FilePath() {
  return DataFolderFile("/settings_monitor_queue.dat");
}

std::int32_t Int32At(const Bytes& b, std::size_t offset) {
  std::int32_t v;
  std::memcpy(&v, b.data() + offset, 4);
  return v;
}

void ExpectDefaults(const MonitorQueueSettings& s) {
  EXPECT_EQ(s.readyDelay, 5);
  EXPECT_EQ(s.minimumImages, 11);
  EXPECT_EQ(s.splitThreshold, 100);
  EXPECT_EQ(s.imagesPerPart, 50);
  EXPECT_EQ(s.timerPeriod, 250);
  EXPECT_TRUE(s.ignoreSmall);
  EXPECT_FALSE(s.splitLarge);
  EXPECT_EQ(s.mode, 0);
  EXPECT_EQ(s.watchedFolder, "");
  EXPECT_EQ(s.luaScript, "");
  EXPECT_FALSE(s.background);
}

// A record of the earlier layout, written by hand at its documented offsets.
Bytes EarlierFile() {
  Bytes b(4 + 4176, 0);
  Put<std::int32_t>(b, 0, 0x20005);
  PutText(b, 4, "/watch/old");
  b[4 + 4096] = 0;  // ignore off
  b[4 + 4097] = 1;  // split on
  Put<std::int32_t>(b, 4 + 4100, 7);
  Put<std::int32_t>(b, 4 + 4104, 60);
  Put<std::int32_t>(b, 4 + 4108, 20);
  Put<std::int32_t>(b, 4 + 4112, 9);
  Put<std::int32_t>(b, 4 + 4116, 500);
  for (std::size_t i = 4 + 4120; i < b.size(); ++i) b[i] = 0xee;  // not read
  return b;
}

TEST(MonitorQueueSettings, NoFileGivesTheDefaults) {
  ScopedDataDir data;
  MonitorQueueSettings s;
  s.readyDelay = 99;
  EXPECT_FALSE(review::LoadMonitorQueueSettings(s));
  ExpectDefaults(s);
}

TEST(MonitorQueueSettings, FieldsLieAtTheirOffsets) {
  MonitorQueueSettings s;
  s.watchedFolder = "/watch";
  s.luaScript = "/s.lua";
  s.ignoreSmall = false;
  s.splitLarge = true;
  s.mode = 1;
  s.minimumImages = 3;
  s.splitThreshold = 40;
  s.imagesPerPart = 15;
  s.readyDelay = 8;
  s.timerPeriod = 1000;
  s.background = true;
  const Bytes b = review::EncodeMonitorQueueSettings(s);
  ASSERT_EQ(b.size(), 4u + 8280u);
  EXPECT_EQ(Int32At(b, 0), 0x20006);
  EXPECT_EQ(std::string(b.begin() + 4, b.begin() + 10), "/watch");
  EXPECT_EQ(std::string(b.begin() + 4 + 4096, b.begin() + 4 + 4102), "/s.lua");
  EXPECT_EQ(b[4 + 8192], 0);
  EXPECT_EQ(b[4 + 8193], 1);
  const std::int32_t numbers[] = {1, 3, 40, 15, 8, 1000};
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(Int32At(b, 4 + 8196 + 4 * i), numbers[i]) << i;
  EXPECT_EQ(b[4 + 8256], 1);
  for (std::size_t i = 4 + 8220; i < 4 + 8256; ++i) ASSERT_EQ(b[i], 0) << i;
  for (std::size_t i = 4 + 8257; i < b.size(); ++i) ASSERT_EQ(b[i], 0) << i;
}

TEST(MonitorQueueSettings, EarlierLayoutReadsAsTheAutomaticRunAndIsWrittenBackCurrent) {
  ScopedDataDir data;
  WriteFileBytes(FilePath(), EarlierFile());
  MonitorQueueSettings s;
  s.luaScript = "stale";
  s.mode = 1;
  ASSERT_TRUE(review::LoadMonitorQueueSettings(s));
  EXPECT_EQ(s.watchedFolder, "/watch/old");
  EXPECT_FALSE(s.ignoreSmall);
  EXPECT_TRUE(s.splitLarge);
  EXPECT_EQ(s.minimumImages, 7);
  EXPECT_EQ(s.splitThreshold, 60);
  EXPECT_EQ(s.imagesPerPart, 20);
  EXPECT_EQ(s.readyDelay, 9);
  EXPECT_EQ(s.timerPeriod, 500);
  EXPECT_EQ(s.mode, 0);
  EXPECT_EQ(s.luaScript, "");
  EXPECT_FALSE(s.background);

  ASSERT_TRUE(review::SaveMonitorQueueSettings(s));
  const Bytes b = ReadFileBytes(FilePath());
  ASSERT_EQ(b.size(), 4u + 8280u);
  EXPECT_EQ(Int32At(b, 0), 0x20006);
  MonitorQueueSettings again;
  ASSERT_TRUE(review::LoadMonitorQueueSettings(again));
  EXPECT_EQ(again, s);
}

TEST(MonitorQueueSettings, UnknownVersionsAndShortRecordsGiveTheDefaults) {
  ScopedDataDir data;
  Bytes unknown = EarlierFile();
  Put<std::int32_t>(unknown, 0, 0x20004);
  Bytes shortEarlier = EarlierFile();
  shortEarlier.resize(4 + 4175);
  MonitorQueueSettings full;
  full.minimumImages = 2;
  Bytes shortCurrent = review::EncodeMonitorQueueSettings(full);
  shortCurrent.resize(4 + 8279);
  for (const Bytes& file : {unknown, shortEarlier, shortCurrent}) {
    WriteFileBytes(FilePath(), file);
    MonitorQueueSettings s;
    s.minimumImages = 1;
    EXPECT_FALSE(review::LoadMonitorQueueSettings(s));
    ExpectDefaults(s);
  }
}

TEST(MonitorQueueSettings, DefaultsKeepTheFolderScriptAndBackground) {
  MonitorQueueSettings s;
  s.watchedFolder = "/w";
  s.luaScript = "/s.lua";
  s.background = true;
  s.mode = 1;
  s.ignoreSmall = false;
  s.splitLarge = true;
  s.minimumImages = s.splitThreshold = s.imagesPerPart = s.readyDelay = s.timerPeriod = 1;
  review::ApplyMonitorQueueDefaults(s);
  MonitorQueueSettings expected;
  expected.watchedFolder = "/w";
  expected.luaScript = "/s.lua";
  expected.background = true;
  EXPECT_EQ(s, expected);
}

TEST(MonitorQueueSettings, ArgumentsOfEachMode) {
  MonitorQueueSettings s;
  s.luaScript = "/s.lua";
  EXPECT_EQ(review::MonitorRunArguments(s, "/w/n1"), (std::vector<std::string>{"1", "/w/n1"}));
  s.mode = 1;
  EXPECT_EQ(review::MonitorRunArguments(s, "/w/n1"),
            (std::vector<std::string>{"17", "0", "/s.lua", "/w/n1"}));
  s.background = true;
  EXPECT_EQ(review::MonitorRunArguments(s, "/w/n1")[1], "1");
}

}  // namespace
