/*
 * Checks how a counting job is read from a command line, how track records become a results line,
 * and how a folder tree is turned into a results file. Small shell scripts take the place of the
 * counting child, so success, failure and time-out can each be produced on demand. The expected
 * texts are compared byte for byte, line ends included.
 */
#include "legacy/track_statistics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "imagemodel/track_record.h"
#include "legacy/track_file_job.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void Touch(const fs::path& p) {
  fs::create_directories(p.parent_path());
  std::ofstream(p) << "x";
}

TEST(TrackFileJobTest, CommandLinesAndResultLines) {
  const std::vector<std::string> quoted = {"varnu", "4", "\"/data/run1/track_list_all.trk\""};
  const auto job = ReadTrackFileJob(quoted);
  ASSERT_TRUE(job);
  EXPECT_EQ(job->mode, 4);
  EXPECT_EQ(job->path, "/data/run1/track_list_all.trk");
  EXPECT_EQ(job->outputFolder, "/data/run1");
  // Trailing separators of both kinds are stripped before the folder is taken, else the output
  // folder would be the file's own path.
  const std::vector<std::string> slashes = {"varnu", "6", "C:\\data\\run1\\t.trk\\//"};
  EXPECT_EQ(ReadTrackFileJob(slashes)->path, "C:\\data\\run1\\t.trk");
  EXPECT_EQ(ReadTrackFileJob(slashes)->outputFolder, "C:\\data\\run1");
  // In turn: no path, one argument too many, and the modes just above and below the accepted 4 to
  // 6.
  const std::vector<std::vector<std::string>> refused = {{"varnu", "4"},
                                                         {"varnu", "4", "a.trk", "x"},
                                                         {"varnu", "7", "a.trk"},
                                                         {"varnu", "3", "a.trk"}};
  for (const auto& args : refused) EXPECT_FALSE(ReadTrackFileJob(args)) << args.size();
  // A job still, so that its caller says what is wrong with it.
  for (const char* path : {"", "\"//\"", "/"}) {
    const std::vector<std::string> args = {"varnu", "5", path};
    ASSERT_TRUE(ReadTrackFileJob(args)) << path;
    EXPECT_EQ(ReadTrackFileJob(args)->path, "") << path;
  }

  std::vector<TrackRecord> tracks(7);
  // Distances under 0.2 count as true and 0.2 itself as false; classes 4, 3 and 2 are high, medium
  // and low, while 1 and 0 both mean none. So {0.19, 3} goes to True.Med, {0.2, 4} to False.High
  // and {0.0, 1} to True.None. No record is a false medium, which gives the single 0 in sixth
  // place.
  const struct {
    double distance;
    int confidence;
  } kinds[] = {{0.1, 4}, {0.19, 3}, {0.2, 4}, {1e9, 2}, {0.0, 1}, {5, 0}, {0.1, 2}};
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    tracks[i].knownObjectDistance = kinds[i].distance;
    tracks[i].confidenceClass = kinds[i].confidence;
  }
  EXPECT_EQ(TrackResultsLine(CountTrackResults(tracks)), ",1,1,1,1,1,0,1,1\r\n");
  // Without counts the line still has its eight columns.
  EXPECT_EQ(TrackResultsLine(std::nullopt), ",0,0,0,0,0,0,0,0\r\n");
}

TEST(TrackFileJobTest, StatisticsWalkTheTreeAndKeepEveryPathOnItsOwnLine) {
  varnu::test::TempDir dir;
  const fs::path data = dir.path() / "data";
  fs::create_directories(data);
  const fs::path root = dir.path() / "runs";
  Touch(root / "a/track_list_all.trk");
  Touch(root / "b/c/track_list_all.trk");
  Touch(root / "b/track_list_all.trk.bak");
  // Must not be found: "-cm" breaks up the searched text, whereas the ".bak" name above still
  // contains it.
  Touch(root / "b/track_list_all-cm.trk");
  const std::string results = (data / "track-results.txt").string();
  // The child is sh, which runs the script named "4" in its working folder: the track list's.
  const auto script = [&](const fs::path& folder, const std::string& body) {
    std::ofstream(folder / "4") << body;
  };
  // The three scripts cover the three outcomes: a complete line with exit code 0, a partial line
  // with exit code 1, and a sleep longer than the 5000 ms limit set below.
  script(root / "a", "printf ',1,0,0,0,0,0,0,2\\r\\n' >> '" + results + "'\n");
  script(root / "b/c", "printf ',3' >> '" + results + "'\nexit 1\n");
  script(root / "b", "sleep 30\n");
  std::vector<std::string> errors;
  const auto onError = [&](const std::string& e) { errors.push_back(e); };
  // Folder "c" sorts before "track_list_all.trk.bak", so the deeper file comes first.
  EXPECT_EQ(FindTrackLists(root.string(), onError),
            (std::vector<std::string>{(root / "a/track_list_all.trk").string(),
                                      (root / "b/c/track_list_all.trk").string(),
                                      (root / "b/track_list_all.trk.bak").string()}));
  TrackChildRun run{"/bin/sh", data.string(), 5000};
  GenerateTrackStatistics(run, root.string(), onError);
  // The failed child in b/c shows up in the results file but not here, since just the time-out is
  // passed to onError.
  EXPECT_EQ(errors, std::vector<std::string>{"Timeout exceeded"});
  EXPECT_EQ(ReadText(results), std::string(kTrackResultsHeader) + (root / "a").string() +
                                   "/track_list_all.trk,1,0,0,0,0,0,0,2\r\n" +
                                   (root / "b/c").string() + "/track_list_all.trk,3,failed\r\n" +
                                   (root / "b").string() + "/track_list_all.trk.bak,timeout\r\n");

  errors.clear();
  const fs::path empty = dir.path() / "empty";
  fs::create_directories(empty);
  GenerateTrackStatistics(run, empty.string(), onError);
  GenerateTrackStatistics(run, (dir.path() / "missing").string(), onError);
  EXPECT_EQ(errors, std::vector<std::string>{"Invalid search path, [" +
                                             (dir.path() / "missing").string() + "/*.*]"});
  // The header is appended on each call, even when no track list is found, hence two headers in a
  // row.
  EXPECT_TRUE(ReadText(results).ends_with(std::string(".bak,timeout\r\n") + kTrackResultsHeader +
                                          kTrackResultsHeader));
}

}  // namespace
