#include "shell/runs/obs_linker_cmd_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "shell/command_line.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using varnu::test::TempDir;

struct Lists {
  TempDir dir;
  std::string a, b, empty, missing, partly;
  Lists() {
    fs::create_directories(dir.path() / "ra");
    fs::create_directories(dir.path() / "rb");
    a = (dir.path() / "a.txt").string();
    b = (dir.path() / "b.txt").string();
    empty = (dir.path() / "empty.txt").string();
    missing = (dir.path() / "missing.txt").string();
    partly = (dir.path() / "partly.txt").string();
    std::ofstream(a) << (dir.path() / "ra").string() << "\n";
    std::ofstream(b) << (dir.path() / "rb").string() << "\r\n";
    std::ofstream(empty) << "\r\n\n";
    std::ofstream(partly) << (dir.path() / "ra").string() << "\n"
                          << (dir.path() / "gone").string() << "\n";
  }
};

shell::CommandLine Cmd(const std::string& timeout, const std::string& threads, const std::string& a,
                       const std::string& b) {
  return shell::CommandLine({"varnu", "14", timeout, threads, a, b, "out.csv"});
}

TEST(ObsLinkerCmdLineTest, ArgumentsAreCheckedInOrder) {
  Lists l;
  const struct {
    std::string timeout, threads, a, b, error;
  } cases[] = {
      {"0", "1", l.a, l.b, "Link timeout must be at least 1 second"},
      {"-3", "x", l.missing, l.b, "Link timeout must be at least 1 second"},
      {"10", "0", l.a, l.b, "Number of threads must be at least 1"},
      {"10", "101", l.a, l.b, "Number of threads must not exceed 100"},
      {"10", "2", l.missing, l.b, "Error: Unable to open [" + l.missing + "]"},
      {"10", "2", l.empty, l.b, "Error: No directories listed in [" + l.empty + "]"},
      {"10", "2", l.a, l.missing, "Error: Unable to open [" + l.missing + "]"},
      {"10", "2", l.a, l.empty, "Error: No directories listed in [" + l.empty + "]"},
      // A listed folder that is not there is named, not left out.
      {"10", "2", l.partly, l.b,
       "Error: [" + l.partly + "] lists a folder that does not exist: [" +
           (l.dir.path() / "gone").string() + "]"},
  };
  for (const auto& c : cases) {
    ObsLinkerCmdLine record;
    const auto error = ReadObsLinkerCmdLine(Cmd(c.timeout, c.threads, c.a, c.b), record);
    ASSERT_TRUE(error) << c.error;
    EXPECT_EQ(*error, c.error);
  }
}

TEST(ObsLinkerCmdLineTest, QuotedNumbersAndListsAreRead) {
  Lists l;
  ObsLinkerCmdLine record;
  EXPECT_FALSE(ReadObsLinkerCmdLine(Cmd("\"12\"", "100", "\"" + l.a + "\"", l.b), record));
  EXPECT_EQ(record.timeoutSeconds, 12);
  EXPECT_EQ(record.threadCount, 100);
  EXPECT_EQ(record.setA, std::vector<std::string>{(l.dir.path() / "ra").string()});
  EXPECT_EQ(record.setB, std::vector<std::string>{(l.dir.path() / "rb").string()});
  EXPECT_EQ(record.outputFile, "out.csv");
}

}  // namespace
