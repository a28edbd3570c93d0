#include "tracker/fast_tracker_settings.h"

#include <gtest/gtest.h>

#include "foundation/obs_data_path.h"
#include "tests/test_support.h"
#include "tracker/auto_run_settings.h"
#include "tracker/script_run_params.h"

namespace {

using varnu::test::Put;
using varnu::test::ReadFileBytes;
using varnu::test::ScopedDataDir;
using varnu::test::WriteFileBytes;

// A file written field by field at the documented offsets (after the version word).
std::vector<unsigned char> HandMadeFile(std::int32_t version) {
  std::vector<unsigned char> bytes(4 + kFastTrackerSettingsBytes, 0);
  Put<std::int32_t>(bytes, 0, version);
  bytes[4 + 0] = 1;
  bytes[4 + 1] = 1;
  Put(bytes, 4 + 8, 12.5);
  Put(bytes, 4 + 16, 30.25);
  Put(bytes, 4 + 24, 350.0);
  Put(bytes, 4 + 32, 10.0);
  Put<std::int32_t>(bytes, 4 + 76, 1);
  return bytes;
}

const FastTrackerSettings kHandMade{1, 1, 12.5, 30.25, 350.0, 10.0, 1};

TEST(FastTrackerSettings, LayoutMatchesDocumentedOffsets) {
  const auto bytes = HandMadeFile(kFastTrackerSettingsVersion);
  EXPECT_EQ(EncodeFastTrackerSettingsFile(kHandMade), bytes);
  EXPECT_EQ(DecodeFastTrackerSettingsFile(bytes), kHandMade);
  EXPECT_EQ(EncodeFastTrackerSettingsFile(FastTrackerSettings{}).size(), 100u);
}

TEST(FastTrackerSettings, RefusedFilesLeaveTheDefaults) {
  auto shortFile = HandMadeFile(kFastTrackerSettingsVersion);
  shortFile.pop_back();
  const std::vector<unsigned char> cases[] = {
      HandMadeFile(0x20000), HandMadeFile(0x1fffe), shortFile, {}};
  for (const auto& bytes : cases) {
    ScopedDataDir data;
    WriteFileBytes(data.path() / kFastTrackerSettingsFile, bytes);
    FastTrackerSettings s = kHandMade;
    EXPECT_FALSE(LoadFastTrackerSettings(s)) << bytes.size();
    EXPECT_EQ(s, FastTrackerSettings{});
  }
}

TEST(FastTrackerSettings, MissingFileGivesDefaults) {
  ScopedDataDir data;
  FastTrackerSettings s = kHandMade;
  EXPECT_FALSE(LoadFastTrackerSettings(s));
  EXPECT_EQ(s, (FastTrackerSettings{0, 0, 840.0, 960.0, 80.0, 100.0, 0}));
}

TEST(FastTrackerSettings, FlagSelectsTheCopyAndFallsBackToShared) {
  ScopedDataDir data;
  FastTrackerSettings shared;
  shared.SpeedStart = 1.0;
  ASSERT_TRUE(SaveFastTrackerSettings(0, shared));
  WriteObsFlag(kFastTrackerSettingsFile, 1);
  FastTrackerSettings s;
  EXPECT_TRUE(LoadFastTrackerSettings(s));
  EXPECT_EQ(s, shared);  // no copy yet: the shared file

  ASSERT_TRUE(SaveFastTrackerSettings(1, kHandMade));
  EXPECT_TRUE(LoadFastTrackerSettings(s));
  EXPECT_EQ(s, kHandMade);
  WriteObsFlag(kFastTrackerSettingsFile, 0);
  EXPECT_TRUE(LoadFastTrackerSettings(s));
  EXPECT_EQ(s, shared);
}

TEST(FastTrackerSettings, BothFilesHoldTheSameBytes) {
  ScopedDataDir data;
  ASSERT_TRUE(SaveFastTrackerSettingsBoth(kHandMade));
  const auto shared = ReadFileBytes(GetObsDataPath(kFastTrackerSettingsFile, false));
  EXPECT_EQ(shared, HandMadeFile(kFastTrackerSettingsVersion));
  EXPECT_EQ(ReadFileBytes(GetObsDataPath(kFastTrackerSettingsFile, true)), shared);
}

TEST(FastTrackerSettings, UnattendedRunsFillLimitsAndMode) {
  ScriptRunParams script;
  script.SensitivityMode = 1;
  script.LimitSpeed = true;
  script.SpeedStart = 5.0;
  script.SpeedStop = 6.0;
  script.LimitPA = true;
  script.PAStart = 350.0;
  script.PAStop = 10.0;
  FastTrackerSettings s;
  FillFastTrackerFromScript(s, script);
  EXPECT_EQ(s, (FastTrackerSettings{1, 1, 5.0, 6.0, 350.0, 10.0, 1}));

  AutoRunSettings autoRun;
  autoRun.limitSpeed = true;
  autoRun.speedStart = 7.0;
  autoRun.speedStop = 8.0;
  autoRun.paStart = 1.0;
  autoRun.paStop = 2.0;
  FastTrackerSettings fromAuto;
  fromAuto.Mode = 1;
  FillFastTrackerFromAutoRun(fromAuto, autoRun);
  EXPECT_EQ(fromAuto, (FastTrackerSettings{1, 0, 7.0, 8.0, 1.0, 2.0, 1}));
}

}  // namespace
