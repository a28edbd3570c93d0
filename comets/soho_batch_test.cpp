/*
 * Covers the batch from its settings record to the real program run in mode 13. The settings test
 * checks byte offsets, version handling and the messages for bad values. The batch tests use a
 * shell script in place of the program, so that success, failure and time-out can be produced at
 * will, and they check the joining of verdicts on short texts. The command-line tests generate a
 * dataset with a comet, start the built program on it and inspect exit code, error output and the
 * result file.
 */
#include "comets/soho_batch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "comets/soho_settings.h"
#include "comets/soho_test_night.h"
#include "platform/process.h"
#include "tests/test_paths.h"
#include "tests/test_support.h"
#include "tracker/synthetic_fits_set.h"

namespace {

namespace fs = std::filesystem;
using varnu::test::SohoNight;

// Binary mode keeps line ends as they are in the file. A file that cannot be opened reads as empty
// text, so the comparisons after it fail instead of the helper.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(SohoSettingsTest, RecordLayoutVersionsAndChecks) {
  varnu::test::ScopedDataDir data;
  SohoSettings s;
  s.dataPath = "/data/soho";
  s.minSpeed = 30.5;
  s.instances = 3;
  s.timeoutSeconds = 45;
  const std::vector<unsigned char> bytes = EncodeSohoSettings(s);
  ASSERT_EQ(bytes.size(), 4u + kSohoSettingsBytes);
  // The record follows a 4-byte version, hence the 4 added to each offset. The values 3 and 45 fit
  // in one byte, so looking at the first byte of the field is enough.
  EXPECT_EQ(bytes[4 + 4112], 3) << "instances at 4112";
  EXPECT_EQ(bytes[4 + 4160], 45) << "time-out at 4160";
  const auto back = DecodeSohoSettings(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->dataPath, "/data/soho");
  EXPECT_EQ(back->minSpeed, 30.5);
  std::vector<unsigned char> other = bytes;
  other[0] = 0x02;
  EXPECT_FALSE(DecodeSohoSettings(other)) << "another version";
  std::vector<unsigned char> noTimeout = bytes;
  noTimeout[4 + 4160] = 0;
  // A stored time-out of 0 is replaced by 30 on decoding, whereas CheckSohoSettings below refuses
  // a 0 set in memory.
  EXPECT_EQ(DecodeSohoSettings(noTimeout)->timeoutSeconds, 30);
  SaveSohoSettings(s);
  EXPECT_EQ(LoadSohoSettings().instances, 3);
  const SohoSettings defaults;
  EXPECT_EQ(defaults.minSpeed, 25.7);
  EXPECT_EQ(defaults.stage, 2);

  // Each case spoils one field of otherwise default settings, so the message can only come from
  // that field. The instance counts 0 and 9 sit just outside the range, whose upper end is the 8
  // passed to the check.
  struct Case {
    void (*change)(SohoSettings&);
    const char* message;
  } cases[] = {
      {[](SohoSettings& x) { x.minSpeed = 0.05; }, "Please specify a minimum object speed"},
      {[](SohoSettings& x) { x.maxSpeed = 0; }, "Please specify a maximum object speed"},
      {[](SohoSettings& x) { x.maxTracks = 0; }, "Please specify maximum number of tracks"},
      {[](SohoSettings& x) { x.instances = 0; }, "Number of instances must be in [1,8]"},
      {[](SohoSettings& x) { x.instances = 9; }, "Number of instances must be in [1,8]"},
      {[](SohoSettings& x) { x.timeoutSeconds = 0; },
       "Please specify a timeout of at least 1 second"},
  };
  EXPECT_FALSE(CheckSohoSettings(defaults, 8));
  for (const Case& c : cases) {
    SohoSettings x;
    c.change(x);
    EXPECT_EQ(CheckSohoSettings(x, 8).value_or(""), c.message);
  }
}

// Ten dataset folders over four instances: each folder is one child's, once; a child past the
// time-out is killed and counted, and so is one that failed.
TEST(SohoBatchTest, EachFolderOnceAndTheTimeOut) {
  varnu::test::TempDir dir;
  for (int i = 0; i < 10; ++i) fs::create_directories(dir.path() / ("set" + std::to_string(i)));
  fs::create_directories(dir.path() / "slow");
  fs::create_directories(dir.path() / "x_broken");
  // Only folders become items, so neither this file nor child.sh adds to the 12: ten sets, "slow"
  // and "x_broken".
  std::ofstream(dir.path() / "notes.txt") << "a file, not a dataset\n";
  const fs::path child = dir.path() / "child.sh";
  // The script sees the arguments of SohoChildArguments: $1 is the mode, $4 the track limit, $5
  // the folder and $6 the output. With exec, sleep replaces the shell, so killing the child ends
  // the sleep itself and leaves no process behind. The slow and broken folders never reach the
  // echo and so write no line.
  std::ofstream(child) << "#!/bin/sh\n"
                          "case \"$5\" in *slow) exec sleep 60;; *broken) exit 1;; esac\n"
                          "echo \"$1 $4 $(basename \"$5\")\" >> \"$6\"\n";
  fs::permissions(child, fs::perms::owner_all);
  const auto items = ListSohoBatch(dir.str());
  ASSERT_TRUE(items);
  ASSERT_EQ(items->size(), 12u);
  EXPECT_EQ(fs::path((*items)[0].folder).filename(), "set0");
  EXPECT_EQ((*items)[0].output, (dir.path() / "solution.csv").string());
  EXPECT_FALSE(ListSohoBatch((dir.path() / "none").string()));

  SohoSettings s;
  s.instances = 4;
  s.maxTracks = 2;
  // Far below the 60 seconds of the sleeping child, yet ample for a script that only prints one
  // line.
  s.timeoutSeconds = 2;
  const SohoBatchResult result = RunSohoBatch(*items, s, child);
  EXPECT_EQ(result.timedOut, 1);
  EXPECT_EQ(result.failed, 1);
  const std::string lines = Read(dir.path() / "solution.csv");
  for (int i = 0; i < 10; ++i) {
    const std::string line = "13 2 set" + std::to_string(i) + "\n";
    EXPECT_NE(lines.find(line), std::string::npos) << line;
  }
  // Ten different lines were found above and there are ten line ends in total, so no folder was
  // processed twice.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 10);
  // The third member is left out and stays 0, which also shows that a zero count adds no line to
  // the text.
  EXPECT_EQ(SohoBatchCompletionText({12, 1}),
            "Processing complete.\r\nTime elapsed=[12] seconds.\r\n[1] datasets timed out.");
  EXPECT_EQ(SohoBatchCompletionText({12, 0, 2}),
            "Processing complete.\r\nTime elapsed=[12] seconds.\r\n[2] datasets failed.");
  EXPECT_EQ(SohoBatchCompletionText({3, 0}), "Processing complete.\r\nTime elapsed=[3] seconds.");
}

TEST(SohoBatchTest, SolutionJoinedWithTheVerdicts) {
  const std::string solution = "cmt1,Kreutz,0.5,0.91\ncmt2,Kreutz,0.1\nlonely\n";
  const std::string verdicts = "cmt2 x\n  TP here\ncmt1\n  FP\nother\n  TP\n";
  // cmt1 takes 0.91 from its last column and meets FP, so its flag is 0; cmt2 meets TP and gets 1.
  // "lonely" has no comma and is dropped, and the TP after "other" is ignored because that line
  // does not begin with "cmt". The output follows the solution's order, not the scorer's.
  EXPECT_EQ(JoinSohoVerdicts(solution, verdicts), "cmt1,0.910000,0\r\ncmt2,0.100000,1\r\n");
}

// The generated dataset with a comet, in dir/c2024.
void WriteCometDataset(const fs::path& dir) {
  const SohoNight night;
  fs::create_directories(dir / "c2024");
  FitsFramesLayout layout;
  // Frame count and size come from the same SohoNight that supplies the pixels, so the layout
  // matches the data being written.
  layout.frames = SohoNight::kFrames;
  layout.size = SohoNight::kSize.width;
  layout.interval = 720.0;
  WriteFitsFrames((dir / "c2024").string(), night.pixels, layout, false);
}

// The program in mode 13 on a generated dataset: the comet's line appended, exit code 0.
TEST(SohoCommandLineTest, ModeThirteenAppendsTheCometsLine) {
  varnu::test::ScopedDataDir data;
  varnu::test::TempDir dir;
  WriteCometDataset(dir.path());
  const fs::path out = dir.path() / "out.csv";
  // A line already in the file shows whether the program appends or overwrites.
  std::ofstream(out) << "earlier line\n";
  const std::string program = varnu::test::BinDir() + "/bin/varnu";
  platform::ProcessOptions options;
  options.stderrTarget.kind = platform::OutputKind::kCapture;
  const std::vector<std::string> args = {
      "13", "25.7", "100", "2", (dir.path() / "c2024").string(), out.string()};
  const platform::ProcessResult r = platform::RunProcess(program, args, options, 300000);
  ASSERT_TRUE(r.started) << r.error;
  EXPECT_EQ(r.exitCode, 0) << r.errorOutput;
  const std::string text = Read(out);
  ASSERT_EQ(text.rfind("earlier line\n", 0), 0u);
  // "earlier line" and its line feed are 13 characters, so the rest is what the program added.
  const std::string added = text.substr(13);
  const long lines = std::count(added.begin(), added.end(), '\n');
  EXPECT_GE(lines, 1);
  // The track limit passed to the program is 2, so more lines than that would mean it was ignored.
  EXPECT_LE(lines, 2);
  EXPECT_EQ(added.rfind("c2024,Kreutz,", 0), 0u) << added;
  EXPECT_NE(added.find(",img000.fits,"), std::string::npos) << added;

  const std::vector<std::string> few = {"13", "25.7", "100"};
  const platform::ProcessResult wrong = platform::RunProcess(program, few, options, 120000);
  EXPECT_NE(wrong.exitCode, 0);
  // The counts include the program name: three arguments make 4, and the full set of six makes 7.
  EXPECT_NE(wrong.errorOutput.find("Error: Expected [7] arguments; [4] were supplied."),
            std::string::npos)
      << wrong.errorOutput;
  // Complete in number, but 0.05 is below the 0.1 minimum, so this run is refused for its value
  // and not for its argument count.
  const std::vector<std::string> slow = {"13", "0.05", "100", "2", dir.str(), out.string()};
  const platform::ProcessResult refused = platform::RunProcess(program, slow, options, 120000);
  EXPECT_NE(refused.exitCode, 0);
  EXPECT_NE(refused.errorOutput.find("Min speed must be 0.1 px/hour or greater"), std::string::npos)
      << refused.errorOutput;
}

// A result that cannot be written ends the run with code 1 and says why: a batch never counts
// the dataset as one without a comet.
TEST(SohoCommandLineTest, ResultThatCannotBeWrittenFailsWithItsReason) {
  varnu::test::ScopedDataDir data;
  varnu::test::TempDir dir;
  WriteCometDataset(dir.path());
  // A regular file used as a parent folder in the second case, so that opening a path beneath it
  // has to fail.
  varnu::test::WriteFileBytes(dir.path() / "a_file", {'x'});
  const struct {
    fs::path out;
    std::string reason;
  } cases[] = {
      {dir.path() / "a_folder", "it is a folder"},
      {dir.path() / "a_file" / "out.csv", "Not a directory"},
  };
  // In the first case the output path is itself a folder, which must exist before the program
  // runs.
  fs::create_directories(cases[0].out);
  platform::ProcessOptions options;
  options.stderrTarget.kind = platform::OutputKind::kCapture;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.out);
    const std::vector<std::string> args = {
        "13", "25.7", "100", "2", (dir.path() / "c2024").string(), c.out.string()};
    const platform::ProcessResult r =
        platform::RunProcess(varnu::test::BinDir() + "/bin/varnu", args, options, 300000);
    ASSERT_TRUE(r.started) << r.error;
    EXPECT_EQ(r.exitCode, 1) << r.errorOutput;
    const std::string line = "Could not write '" + c.out.string() + "': " + c.reason;
    EXPECT_NE(r.errorOutput.find(line), std::string::npos) << r.errorOutput;
  }
  // The refused run must not have left a result or a temporary file inside the folder either.
  EXPECT_TRUE(fs::is_empty(cases[0].out));
}

}  // namespace
