#include "review/express_mode_settings.h"

#include <gtest/gtest.h>

#include <map>

#include "tests/test_support.h"

namespace {

using varnu::test::ReadFileBytes;
using varnu::test::ScopedDataDir;
using varnu::test::WriteFileBytes;
using Bytes = std::vector<unsigned char>;

Bytes File(std::int32_t version, std::initializer_list<unsigned char> tail) {
  Bytes b = {static_cast<unsigned char>(version), static_cast<unsigned char>(version >> 8),
             static_cast<unsigned char>(version >> 16), static_cast<unsigned char>(version >> 24)};
  b.insert(b.end(), tail);
  return b;
}

ExpressModeSettings AllOn() {
  return {true, true, true, true, true, true, true, true, true, true};
}

TEST(ExpressModeSettings, EachFileHoldsItsSwitchesInOrder) {
  ExpressModeSettings s;
  s.calibrate = s.align = s.cleanUp = true;  // conf: 1 0 1 0 1
  s.shuffle = true;                          // test target: 0 1
  s.evalImages = true;                       // advanced: 0 1 0, two zero bytes
  EXPECT_EQ(EncodeExpressConf(s), File(0x20004, {1, 0, 1, 0, 1}));
  EXPECT_EQ(EncodeExpressTestTarget(s), File(0x20002, {0, 1}));
  EXPECT_EQ(EncodeExpressAdvanced(s), File(0x1ffff, {0, 1, 0, 0, 0}));
  s = {};
  s.resize = s.plateSolve = s.injectTestTargets = s.debayer = s.drizzle = true;
  EXPECT_EQ(EncodeExpressConf(s), File(0x20004, {0, 1, 0, 1, 0}));
  EXPECT_EQ(EncodeExpressTestTarget(s), File(0x20002, {1, 0}));
  EXPECT_EQ(EncodeExpressAdvanced(s), File(0x1ffff, {1, 0, 1, 0, 0}));
}

TEST(ExpressModeSettings, SavedFilesLoadBackAndLeaveTheReservedBytesZero) {
  ScopedDataDir data;
  ExpressModeSettings on = AllOn();
  ASSERT_TRUE(SaveExpressModeSettings(on));
  EXPECT_EQ(ReadFileBytes(data.path() / "expresss_conf.dat"), File(0x20004, {1, 1, 1, 1, 1}));
  EXPECT_EQ(ReadFileBytes(data.path() / "expresss_conf_test_target.dat"), File(0x20002, {1, 1}));
  EXPECT_EQ(ReadFileBytes(data.path() / "expresss_conf_advanced.dat"),
            File(0x1ffff, {1, 1, 1, 0, 0}));
  ExpressModeSettings read;
  ASSERT_TRUE(LoadExpressModeSettings(read));
  EXPECT_TRUE(read.debayer && read.calibrate && read.resize && read.align && read.plateSolve &&
              read.drizzle && read.evalImages && read.injectTestTargets && read.shuffle &&
              read.cleanUp);
}

TEST(ExpressModeSettings, AForeignOrShortFileKeepsItsSwitches) {
  struct Case {
    const char* what;
    const char* file;
    Bytes bytes;
    bool loaded;
    bool calibrate, shuffle, drizzle;  // after loading over all-on switches
  };
  const Case cases[] = {
      {"first file of another version", "expresss_conf.dat", File(0x20003, {0, 0, 0, 0, 0}), false,
       true, true, true},
      {"first file cut short", "expresss_conf.dat", File(0x20004, {0, 0}), false, true, true, true},
      {"test-target file of another version", "expresss_conf_test_target.dat",
       File(0x20004, {0, 0}), true, false, true, false},
      {"advanced file cut short", "expresss_conf_advanced.dat", File(0x1ffff, {0, 0}), true, false,
       false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedDataDir data;
    ASSERT_TRUE(SaveExpressModeSettings({}));
    WriteFileBytes(data.path() / c.file, c.bytes);
    ExpressModeSettings s = AllOn();
    EXPECT_EQ(LoadExpressModeSettings(s), c.loaded);
    EXPECT_EQ(s.calibrate, c.calibrate);
    EXPECT_EQ(s.shuffle, c.shuffle);
    EXPECT_EQ(s.drizzle, c.drizzle);
  }
}

TEST(ExpressModeSettings, AMissingFirstFileSkipsTheOtherTwo) {
  ScopedDataDir data;
  WriteFileBytes(data.path() / "expresss_conf_test_target.dat", File(0x20002, {1, 1}));
  WriteFileBytes(data.path() / "expresss_conf_advanced.dat", File(0x1ffff, {1, 1, 1, 0, 0}));
  ExpressModeSettings s;
  EXPECT_FALSE(LoadExpressModeSettings(s));
  EXPECT_FALSE(s.shuffle || s.debayer || s.evalImages);
}

TEST(ExpressModeSettings, OverridesSetOnTrueAndClearOnAnythingElse) {
  const std::map<std::string, std::string> values = {
      {"EXPR_PERFORM_DEBAYER", "TRUE"}, {"EXPR_PERFORM_CALIBRATE", "FALSE"},
      {"EXPR_PERFORM_RESIZE", "true"},  {"EXPR_PERFORM_PLATE_SOLVE", "TRUE"},
      {"EXPR_PERFORM_ALIGN", "1"},      {"EXPR_PERFORM_DRIZZLE", "TRUE"},
      {"EXPR_PERFORM_EVAL_IMAGES", ""}, {"EXPR_PERFORM_INJECT_TEST_TGT", "TRUE"},
  };
  OverrideLookup lookup = [&](std::string_view key) -> std::optional<std::string> {
    auto it = values.find(std::string(key));
    if (it == values.end()) return std::nullopt;
    return it->second;
  };
  ExpressModeSettings s = AllOn();
  s.debayer = s.plateSolve = false;
  ApplyExpressModeOverrides(s, lookup);
  EXPECT_TRUE(s.debayer);
  EXPECT_FALSE(s.calibrate);
  EXPECT_FALSE(s.resize);
  EXPECT_TRUE(s.plateSolve);
  EXPECT_FALSE(s.align);
  EXPECT_TRUE(s.drizzle);
  EXPECT_FALSE(s.evalImages);
  EXPECT_TRUE(s.injectTestTargets);
  EXPECT_TRUE(s.shuffle);  // no key: as it was
  EXPECT_TRUE(s.cleanUp);  // no key exists for it
}

}  // namespace
