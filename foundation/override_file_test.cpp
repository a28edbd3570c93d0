#include "foundation/override_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/test_support.h"

namespace {

class OverrideFileTest : public ::testing::Test {
 protected:
  OverrideFileTest() : config_([this](std::string_view line) { log_.emplace_back(line); }) {
    RegisterOverrideKeys(config_, [](std::string_view) { return std::string("FALSE"); });
  }

  // Every required key, then extra; a key mapped to nullptr is left out.
  std::string WriteFile(const std::map<std::string, const char*>& changes,
                        const std::string& extra = "", const std::string& prefix = "") {
    std::string text = prefix;
    for (const OverrideKey& k : OverrideKeys()) {
      if (!k.required) continue;
      auto it = changes.find(std::string(k.key));
      if (it == changes.end()) {
        text += std::string(k.key) + "=1\n";
      } else if (it->second) {
        text += std::string(k.key) + "=" + it->second + "\n";
      }
    }
    text += extra;
    const std::string path = (dir_.path() / "override.txt").string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  bool Logged(std::string_view line) const { return std::ranges::find(log_, line) != log_.end(); }

  std::string Value(std::string_view key) const { return config_.GetValue(key).value_or("none"); }

  varnu::test::TempDir dir_;
  std::vector<std::string> log_;
  CConfig config_;
};

TEST_F(OverrideFileTest, LinesSplitIntoTrimmedKeyAndValueUnlessTheyBeginWithABlank) {
  struct Case {
    const char* line;
    const char* key;
    const char* value;
  };
  const Case cases[] = {
      {"SPEED_START=2.5 # fast movers", "SPEED_START", "2.5"},
      {"NUM_THREADS=4=8", "NUM_THREADS", "8"},
      {"SPEED_START = 2.5", "SPEED_START", "2.5"},
      {"SPEED_STOP\t=\t7.5 \r\n", "SPEED_STOP", "7.5"},
      {"PA_START=10 20", "PA_START", "10"},
      {"PA_STOP=", "PA_STOP", ""},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(config_.ProcessKeyVal(c.line)) << c.line;
    EXPECT_EQ(Value(c.key), c.value) << c.line;
    EXPECT_TRUE(Logged("key=[" + std::string(c.key) + "] ; val=[" + c.value + "]")) << c.line;
  }
  EXPECT_DOUBLE_EQ(OverrideReal(Value("SPEED_START")), 2.5);
  EXPECT_EQ(OverrideInt(Value("NUM_THREADS")), 8);

  log_.clear();
  for (const char* skipped : {"", "   ", "# SPEED_START=9", "=5", "\r\n", " SPEED_START=9",
                              "\tSPEED_START=9", "\t SPEED_STOP\t=\t9 \r\n", " NO_SUCH_KEY=1"}) {
    EXPECT_TRUE(config_.ProcessKeyVal(skipped)) << skipped;
  }
  EXPECT_EQ(Value("SPEED_START"), "2.5");
  EXPECT_EQ(Value("SPEED_STOP"), "7.5");
  EXPECT_TRUE(log_.empty());
}

TEST_F(OverrideFileTest, LoadsACompleteFile) {
  const std::string path = WriteFile({{"SPEED_START", "2.5 # fast movers"}},
                                     "# optional\r\nEXPR_PERFORM_ALIGN=true\r\n", "\xEF\xBB\xBF");
  EXPECT_TRUE(config_.LoadConfig(path));
  EXPECT_TRUE(Logged("Configuration file processed OK"));
  EXPECT_EQ(Value("SPEED_START"), "2.5");
  EXPECT_EQ(Value("CLOSE_ON_FINISH"), "1");
  EXPECT_EQ(Value("TRACKER_TYPE_FAST"), "FALSE");  // the current setting
  EXPECT_TRUE(OverrideBool(*config_.GetOverrideValue("EXPR_PERFORM_ALIGN")));
  EXPECT_FALSE(config_.GetOverrideValue("EXPR_PERFORM_DRIZZLE"));  // default CURRENT_VALUE
}

TEST_F(OverrideFileTest, MissingRequiredKeyFails) {
  EXPECT_FALSE(config_.LoadConfig(WriteFile({{"CLOSE_ON_FINISH", nullptr}})));
  EXPECT_TRUE(Logged("CConfig::AllParametersInitialized: Error: [CLOSE_ON_FINISH] not specified"));
  EXPECT_TRUE(Logged("CConfig::LoadConfig: Not all parameters initialized"));
  EXPECT_FALSE(Logged("Configuration file processed OK"));
}

TEST_F(OverrideFileTest, DeprecatedKeyIsLoggedAndIgnored) {
  EXPECT_TRUE(config_.LoadConfig(WriteFile({}, "PLTSVR_ENABLE_2ND_ATTEMPT=TRUE\n")));
  EXPECT_TRUE(Logged("CConfig::ProcessKeyVal: [PLTSVR_ENABLE_2ND_ATTEMPT] is deprecated."));
  EXPECT_EQ(Value("PLTSVR_ENABLE_2ND_ATTEMPT"), "none");
}

TEST_F(OverrideFileTest, UnknownKeyStopsTheFile) {
  const std::string path = WriteFile({}, "OBJ_MATCH_PA=2\nNO_SUCH_KEY=1\nOBJ_MATCH_SPEED=3\n");
  EXPECT_FALSE(config_.LoadConfig(path));
  EXPECT_TRUE(Logged("CConfig::ProcessKeyVal: Unrecognized key [NO_SUCH_KEY]"));
  EXPECT_TRUE(Logged("CConfig::LoadConfig: ParseLine(...) failed"));
  EXPECT_EQ(Value("OBJ_MATCH_PA"), "2");
  EXPECT_EQ(Value("OBJ_MATCH_SPEED"), std::string(kOverrideCurrentValue));
}

TEST_F(OverrideFileTest, LongLineIsOneLine) {
  // The tail of an overlong comment is not read as a line of its own.
  const std::string comment = "#" + std::string(2100, 'x') + "NO_SUCH_KEY=1\n";
  const std::string value = "OBJ_MATCH_PA=" + std::string(300, '7') + "\n";
  EXPECT_TRUE(config_.LoadConfig(WriteFile({}, comment + value)));
  EXPECT_EQ(Value("OBJ_MATCH_PA"), std::string(255, '7'));
}

TEST_F(OverrideFileTest, MissingFileAndUnknownKeys) {
  const std::string path = (dir_.path() / "absent.txt").string();
  EXPECT_FALSE(config_.LoadConfig(path));
  EXPECT_TRUE(Logged("CConfig::LoadConfig: Unable to open configuration file '" + path + "'"));
  EXPECT_FALSE(config_.GetValue("Speed_Start"));  // keys match with case
  EXPECT_TRUE(
      Logged("CConfig::GetValue: Warning: Key 'Speed_Start' not found. Using default value."));
}

TEST(OverrideValueTest, Conversions) {
  EXPECT_TRUE(IsCurrentOverrideValue("current_value"));
  EXPECT_FALSE(IsCurrentOverrideValue("CURRENT_VALUES"));
  EXPECT_TRUE(OverrideBool("True"));
  EXPECT_FALSE(OverrideBool("1"));
  EXPECT_FALSE(OverrideBool("TRUEX"));
  EXPECT_EQ(OverrideInt("12abc"), 12);
  EXPECT_DOUBLE_EQ(OverrideReal(""), 0.0);
}

TEST(OverrideTemplateTest, RequiredThenOptional) {
  CConfig config;
  config.AddParameter("RUN_TRACKER", true, "TRUE");
  config.AddParameter("EXPR_PERFORM_ALIGN", false, "CURRENT_VALUE");
  config.AddParameter("NUM_THREADS", true, "4");
  const std::string rule = std::string(32, '#') + "\r\n";
  EXPECT_EQ(FormatOverrideTemplate(config), rule + "# Varnu Override File          #\r\n" + rule +
                                                "\r\n" + rule +
                                                "# Required items               #\r\n" + rule +
                                                "RUN_TRACKER=TRUE\r\nNUM_THREADS=4\r\n\r\n" + rule +
                                                "# Optional items               #\r\n" + rule +
                                                "EXPR_PERFORM_ALIGN=CURRENT_VALUE\r\n" + rule);
}

TEST(OverrideKeysTest, RegistrationOrder) {
  std::vector<std::string> keys;
  CConfig config;
  RegisterOverrideKeys(config, [&](std::string_view key) {
    keys.emplace_back(key);
    return std::string("0");
  });
  const auto& p = config.Parameters();
  ASSERT_EQ(p.size(), 60u);
  EXPECT_EQ(std::ranges::count_if(p, &ConfigParameter::required), 21);
  EXPECT_EQ(p[2].key, "TRACKER_TYPE_SYNTHETIC");
  EXPECT_EQ(p[4].key, "CLOSE_ON_FINISH");
  EXPECT_EQ(p[5].key, "SENSITIVITY_LEVEL");
  EXPECT_EQ(p.back().key, "OBJ_MATCH_PA");
  EXPECT_EQ(keys.size(), 23u);  // required keys and the two tracker types
  EXPECT_TRUE(config.ProcessKeyVal("PLTSVR_ENABLE_2ND_ATTEMPT=TRUE"));
}

TEST(OverrideFilePathTest, BesideTheRunFolderUnlessGiven) {
  struct Case {
    const char* runFolder;
    const char* userPath;
    const char* path;
    const char* log;
  };
  const Case cases[] = {
      {"/data/run1", "", "/data/override.txt",
       "LoadOverrideFile: No user-specified path for override file; using path of "
       "'/data/override.txt'"},
      {"run1", "a.t", "override.txt",
       "LoadOverrideFile: No user-specified path for override file; using path of "
       "'override.txt'"},
      {"/data/run1", "\"/my dir/o.txt\"", "/my dir/o.txt",
       "LoadOverrideFile: User-specified override file path='/my dir/o.txt'"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> log;
    EXPECT_EQ(OverrideFilePath(c.runFolder, c.userPath,
                               [&](std::string_view line) { log.emplace_back(line); }),
              c.path);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], c.log);
  }
}

}  // namespace
