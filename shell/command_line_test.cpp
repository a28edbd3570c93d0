#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using shell::CommandLine;

CommandLine Cmd(std::vector<std::string> args) {
  args.insert(args.begin(), "/opt/varnu/varnu");
  return CommandLine(std::move(args));
}

TEST(CommandLine, ReadsNumbers) {
  struct Case {
    const char* text;
    int quoteFree;             // ReadArgNumber
    int direct;                // ReadDecimal
    std::optional<int> whole;  // ReadWholeNumber
  };
  const Case cases[] = {
      {"17", 17, 17, 17},
      {"\"1\"", 1, 0, 1},
      {"", 0, 0, std::nullopt},
      {"abc", 0, 0, std::nullopt},
      {"12abc", 12, 12, std::nullopt},
      {"  -42", -42, -42, std::nullopt},
      {"-42", -42, -42, -42},
      {"+7", 7, 7, 7},
      {"-", 0, 0, std::nullopt},
      {"1\"0\"1", 101, 1, 101},
      {"99999999999", 2147483647, 2147483647, std::nullopt},
      {"-99999999999", -2147483647 - 1, -2147483647 - 1, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shell::ReadArgNumber(c.text), c.quoteFree) << c.text;
    EXPECT_EQ(shell::ReadDecimal(c.text), c.direct) << c.text;
    EXPECT_EQ(shell::ReadWholeNumber(c.text), c.whole) << c.text;
  }
}

TEST(CommandLine, GetCmdLineArgRemovesQuotesAndRefusesEmpty) {
  CommandLine cmd = Cmd({"18", "\"/data/night 1\"", "", "a\"b\"c"});
  std::string out = "untouched";
  EXPECT_TRUE(shell::GetCmdLineArg(cmd, 2, out));
  EXPECT_EQ(out, "/data/night 1");
  EXPECT_TRUE(shell::GetCmdLineArg(cmd, 4, out));
  EXPECT_EQ(out, "abc");
  out = "untouched";
  EXPECT_FALSE(shell::GetCmdLineArg(cmd, 3, out));
  EXPECT_FALSE(shell::GetCmdLineArg(cmd, 5, out));
  EXPECT_FALSE(shell::GetCmdLineArg(cmd, -1, out));
  EXPECT_EQ(out, "untouched");
  EXPECT_EQ(cmd.argc(), 5);
  EXPECT_EQ(shell::ReadModeNumber(cmd), 18);
  EXPECT_EQ(shell::ReadModeNumber(Cmd({})), 0);
}

TEST(CommandLine, FromMainKeepsEveryArgument) {
  const char* argv[] = {"varnu", "3", "a b.fits"};
  CommandLine cmd = CommandLine::FromMain(3, argv);
  ASSERT_EQ(cmd.argc(), 3);
  EXPECT_EQ(cmd.arg(0), "varnu");
  EXPECT_EQ(cmd.arg(2), "a b.fits");
}

TEST(CommandLine, StartsHidden) {
  struct Case {
    std::vector<std::string> args;
    std::optional<int> autoRunFlags;
    bool hidden;
  };
  const Case cases[] = {
      {{}, 8, false},
      {{"2", "0", "5000", "0"}, std::nullopt, true},
      {{"2", "0", "5000"}, std::nullopt, false},
      {{"\"2\"", "0", "5000", "0"}, std::nullopt, true},
      {{"17", "0", "script.lua", "/images"}, std::nullopt, false},
      {{"17", "1", "script.lua", "/images"}, std::nullopt, true},
      {{"17", "\"1\"", "script.lua", "/images"}, std::nullopt, true},
      {{"1", "/images"}, 8, true},
      {{"101", "/images", "override.txt"}, 8 | 1, true},
      {{"201", "/images"}, 8, true},
      {{"1", "/images"}, 7, false},
      {{"1", "/images"}, std::nullopt, false},  // settings unreadable
      {{"\"1\"", "/images"}, 8, false},         // argv[1] is read without removing quotes
      {{"1", "/images", "x", "y"}, 8, false},
      {{"3", "/images"}, 8, false},
  };
  for (const auto& c : cases) {
    bool loaded = false;
    auto loader = [&] {
      loaded = true;
      return c.autoRunFlags;
    };
    std::string shown =
        c.args.empty() ? "(none)" : c.args[0] + " argc " + std::to_string(c.args.size() + 1);
    EXPECT_EQ(shell::StartsHidden(Cmd(c.args), loader), c.hidden) << shown;
    bool autoRun = (c.args.size() == 2 || c.args.size() == 3) &&
                   std::set<std::string>{"1", "101", "201"}.count(c.args[0]);
    EXPECT_EQ(loaded, autoRun) << shown;
  }
}

TEST(CommandLine, UnattendedStartsAreModesAndHiddenStarts) {
  struct Case {
    std::vector<std::string> args;
    int mode;  // 0: none
    bool unattended;
  };
  const Case cases[] = {
      {{}, 0, false},
      {{"99", "x"}, 0, false},
      {{"images"}, 0, false},
      {{"3", "a.fits"}, 3, true},
      {{"11", "1"}, 11, true},  // a wrong count is still a mode's command line
      {{"\"2\"", "0", "5000", "0"}, 0, true},
  };
  for (const auto& c : cases) {
    const std::string shown = c.args.empty() ? "(none)" : c.args[0];
    auto mode = shell::CommandLineMode(Cmd(c.args));
    EXPECT_EQ(mode ? mode->mode : 0, c.mode) << shown;
    EXPECT_EQ(shell::IsUnattendedStart(Cmd(c.args)), c.unattended) << shown;
  }
}

TEST(CommandLine, ModeTable) {
  struct Case {
    int mode;
    int argc;
    int alternateArgc;
    const char* caption;
  };
  const Case cases[] = {
      {1, 3, 4, "HandleCmdLine"},
      {101, 3, 4, "HandleCmdLine"},
      {201, 3, 4, "HandleCmdLine"},
      {2, 5, 0, "DoListen"},
      {3, 3, 0, "HandleCmdLine_ImgPreview"},
      {4, 3, 0, "TrackFileJob::HandleCmdLine"},
      {5, 3, 0, "TrackFileJob::HandleCmdLine"},
      {6, 3, 0, "TrackFileJob::HandleCmdLine"},
      {7, 9, 0, "HandleCmdLine_Calibrate"},
      {8, 14, 0, "HandleCmdLine_Resize"},
      {9, 9, 10, "HandleCmdLine_Align"},
      {10, 6, 0, "HandleCmdLine_Merge"},
      {11, 5, 0, "HandleCmdLine_Crossmatch"},
      {12, 8, 0, "HandleCmdLine_Debayer"},
      {13, 7, 0, "HandleCmdLine_SOHO"},
      {14, 7, 0, "HandleCmdLine_ObsLinker"},
      {15, 6, 0, "HandleCmdLine_SourceExtract"},
      {16, 10, 0, "HandleCmdLine_Drizzle"},
      {17, 5, 0, "HandleCmdLine_Lua_Script"},
      {18, 4, 0, "HandleCmdLine_ImgKnownObj"},
  };
  EXPECT_EQ(shell::AllModes().size(), std::size(cases));
  for (const auto& c : cases) {
    auto info = shell::FindModeInfo(c.mode);
    ASSERT_TRUE(info) << c.mode;
    EXPECT_EQ(info->argc, c.argc) << c.mode;
    EXPECT_EQ(info->alternateArgc, c.alternateArgc) << c.mode;
    EXPECT_EQ(info->caption, c.caption) << c.mode;
    bool silent = c.mode == 1 || c.mode == 101 || c.mode == 201 || c.mode == 2 ||
                  (c.mode >= 4 && c.mode <= 6);
    EXPECT_EQ(info->reportsCountMismatch, !silent) << c.mode;
  }
  for (int unknown : {0, 19, 100, -1}) EXPECT_FALSE(shell::FindModeInfo(unknown)) << unknown;
}

TEST(CommandLine, CheckArgCount) {
  struct Case {
    int mode;
    int argc;
    std::optional<std::string> message;
  };
  const Case cases[] = {
      {3, 3, std::nullopt},
      {3, 4, "Error: Expected [3] arguments; [4] were supplied."},
      {11, 4, "Error: Expected [5] arguments; [4] were supplied."},
      {8, 14, std::nullopt},
      {18, 2, "Error: Expected [4] arguments; [2] were supplied."},
      {9, 9, std::nullopt},
      {9, 10, std::nullopt},
      {9, 11, "Error: Expected either [9] or [10] arguments; [11] were supplied."},
      {1, 5, "Error: Expected either [3] or [4] arguments; [5] were supplied."},
      {42, 3, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shell::CheckArgCount(c.mode, c.argc), c.message) << c.mode << " " << c.argc;
  }
}

TEST(CommandLine, NotAvailableMessage) {
  EXPECT_EQ(shell::NotAvailableMessage(7),
            "Mode 7 (HandleCmdLine_Calibrate) is not available in this build.");
  EXPECT_EQ(shell::NotAvailableMessage(19), "Mode 19 is not a known mode.");
}

}  // namespace
