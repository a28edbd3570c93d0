/*
 * Checks the order of the fields, the fallback for text that is not numeric, and the refusal of a
 * short line.
 */
#include "shell/runs/drizzle_command_line.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DrizzleRunTest, CommandLineFillsTheRequestInOrder) {
  std::string folder, error;
  // The quotes around both folders must be gone from the parsed values, and the space inside the
  // first one must survive.
  const shell::CommandLine cmd(
      {"varnu", "16", "1", "2", "1", "1", "3", "0.8", "\"/in put\"", "\"/out\""});
  const auto r = ParseDrizzleCommandLine(cmd, folder, error);
  ASSERT_TRUE(r) << error;
  EXPECT_TRUE(r->cpuOnly);
  EXPECT_EQ(r->scale, 2);
  EXPECT_EQ(r->mode, 1);
  EXPECT_EQ(r->method, 1);
  EXPECT_EQ(r->reference, 3);
  EXPECT_DOUBLE_EQ(r->dropFactor, 0.8);
  EXPECT_EQ(folder, "/in put");
  EXPECT_EQ(r->outputFolder, "/out");
  EXPECT_TRUE(r->commandLine);

  // Unreadable numbers are accepted as zeros; just the argument count can refuse a line.
  const shell::CommandLine nonNumbers({"varnu", "16", "x", "y", "0", "0", "0", "z", "/a", "/b"});
  const auto zeros = ParseDrizzleCommandLine(nonNumbers, folder, error);
  ASSERT_TRUE(zeros);
  EXPECT_FALSE(zeros->cpuOnly);
  EXPECT_EQ(zeros->scale, 0);
  EXPECT_EQ(zeros->dropFactor, 0.0);

  const shell::CommandLine shortLine({"varnu", "16", "1", "2"});
  EXPECT_FALSE(ParseDrizzleCommandLine(shortLine, folder, error));
  EXPECT_EQ(error, "Error: Expected [10] arguments; [4] were supplied.");
}

}  // namespace
