#include "review/batch_mode_settings.h"

#include <gtest/gtest.h>

#include "foundation/paths.h"
#include "tests/test_support.h"

namespace {

using review::BatchModeSettings;
using varnu::test::ReadFileBytes;
using varnu::test::ScopedDataDir;
using varnu::test::WriteFileBytes;
using Bytes = std::vector<unsigned char>;

std::string SettingsPath() {
  return DataFolderFile("/settings_batch_mode.dat");
}
std::string FoldersPath() {
  return DataFolderFile("/settings_batch_mode_saved_directories.txt");
}
Bytes TextBytes(const std::string& text) {
  return {text.begin(), text.end()};
}

TEST(BatchModeSettings, FieldsLieAtTheirOffsets) {
  const Bytes b = review::EncodeBatchModeSettings({"/s/run.lua", 1, true});
  ASSERT_EQ(b.size(), 4u + 4160u);
  EXPECT_EQ(Bytes(b.begin(), b.begin() + 4), (Bytes{0xff, 0xff, 0x01, 0x00}));
  EXPECT_EQ(std::string(b.begin() + 4, b.begin() + 14), "/s/run.lua");
  EXPECT_EQ(b[4 + 10], 0);
  EXPECT_EQ(Bytes(b.begin() + 4 + 4096, b.begin() + 4 + 4100), (Bytes{1, 0, 0, 0}));
  EXPECT_EQ(b[4 + 4136], 1);
  for (std::size_t i = 4 + 4100; i < 4 + 4136; ++i) ASSERT_EQ(b[i], 0) << i;
  for (std::size_t i = 4 + 4137; i < b.size(); ++i) ASSERT_EQ(b[i], 0) << i;
}

TEST(BatchModeSettings, MissingOtherVersionOrShortFilesGiveTheAutomaticRun) {
  ScopedDataDir data;
  BatchModeSettings s{"x", 1, true};
  EXPECT_FALSE(review::LoadBatchModeSettings(s));
  EXPECT_EQ(s.mode, 0);
  EXPECT_EQ(s.luaScript, "");
  EXPECT_FALSE(s.background);

  Bytes other = review::EncodeBatchModeSettings({"/a.lua", 1, true});
  other[2] = 0x02;  // 0x2ffff
  WriteFileBytes(SettingsPath(), other);
  EXPECT_FALSE(review::LoadBatchModeSettings(s));
  EXPECT_EQ(s.mode, 0);

  Bytes shortFile = review::EncodeBatchModeSettings({"/a.lua", 1, true});
  shortFile.resize(4 + 4159);
  WriteFileBytes(SettingsPath(), shortFile);
  EXPECT_FALSE(review::LoadBatchModeSettings(s));
  EXPECT_FALSE(s.background);
}

TEST(BatchModeSettings, SavedRecordLoadsBack) {
  ScopedDataDir data;
  ASSERT_TRUE(review::SaveBatchModeSettings({std::string(5000, 'p'), 1, true}));
  EXPECT_EQ(ReadFileBytes(SettingsPath()).size(), 4u + 4160u);
  BatchModeSettings read;
  ASSERT_TRUE(review::LoadBatchModeSettings(read));
  EXPECT_EQ(read.luaScript, std::string(4095, 'p'));
  EXPECT_EQ(read.mode, 1);
  EXPECT_TRUE(read.background);
}

TEST(BatchModeSettings, ArgumentsOfEachMode) {
  struct Case {
    BatchModeSettings settings;
    std::vector<std::string> args;
  } cases[] = {
      {{"/s.lua", 0, true}, {"1", "/n/a b"}},
      {{"/s.lua", 1, true}, {"17", "1", "/s.lua", "/n/a b"}},
      {{"/s.lua", 1, false}, {"17", "0", "/s.lua", "/n/a b"}},
  };
  for (const Case& c : cases) EXPECT_EQ(review::BatchRunArguments(c.settings, "/n/a b"), c.args);
}

TEST(BatchFolders, WrittenOneALineAndReadBack) {
  ScopedDataDir data;
  const std::vector<std::string> folders = {"/n/one", "/n/two words", "/n/$(x)"};
  ASSERT_TRUE(review::SaveBatchFolders(folders));
  EXPECT_EQ(ReadFileBytes(FoldersPath()), TextBytes("/n/one\r\n/n/two words\r\n/n/$(x)\r\n"));
  std::vector<std::string> read = {"/kept"};
  ASSERT_TRUE(review::LoadBatchFolders(read));
  EXPECT_EQ(read, (std::vector<std::string>{"/kept", "/n/one", "/n/two words", "/n/$(x)"}));
}

TEST(BatchFolders, LinesAreReadAsABoundedLineReaderReadsThem) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  std::vector<Case> cases = {
      {"a\r\n\r\nb\n", {"a", "", "b"}},
      {"last without end", {"last without end"}},
      {"cr only\r", {"cr only"}},
      {"", {}},
  };
  ScopedDataDir data;
  std::string longLine(5000, 'x');
  cases.push_back({longLine.append("\r\n"), {std::string(4094, 'x'), std::string(906, 'x')}});
  for (const Case& c : cases) {
    WriteFileBytes(FoldersPath(), TextBytes(c.text));
    std::vector<std::string> read;
    ASSERT_TRUE(review::LoadBatchFolders(read));
    EXPECT_EQ(read, c.lines) << c.text.substr(0, 20);
  }
}

TEST(BatchFolders, NoFileReadsNothing) {
  ScopedDataDir data;
  std::vector<std::string> read;
  EXPECT_FALSE(review::LoadBatchFolders(read));
  EXPECT_TRUE(read.empty());
}

}  // namespace
