/*
 * Drives the cross match over two temporary folder trees of synthetic runs and checks what it
 * leaves behind: the counters, the matched track list beside the first run's list, the follow-up
 * jobs and the message boxes. Runs are paired by the time of their first frame, then their tracks
 * are compared on the sky through each run's plate solution. The follow-up program is replaced by
 * one whose starts can be read back, so no real job runs. The last tests go through the command
 * line handler instead of the fixture's own call.
 */
#include "tracker/cross_match.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "shell/command_line.h"
#include "shell/runs/cross_match_command_line.h"
#include "tests/simple_plate.h"
#include "tests/test_support.h"
#include "tests/track_job_standin.h"
#include "tracker/track_file.h"

namespace {

namespace fs = std::filesystem;
using varnu::test::MessageBoxRecorder;
using varnu::test::ScopedDataDir;
using varnu::test::SimplePlate;
using varnu::test::TempDir;

constexpr double kStart = 1.7e9;
constexpr double kStill = 1e9;  // seconds per pixel: no motion along that axis
constexpr double kDec = 60.0;   // right ascension shortened to half

// A track's pixel position and its rates in seconds per pixel. A smaller rate means faster motion,
// and the sign gives the direction.
struct Motion {
  int x, y;
  double rateX, rateY;
};

// Five 60 s frames of 1000 x 1000 px at 1"/px; the plate's centre at (cx, 500).
TrackFile MakeRun(double time, double cx, const std::vector<Motion>& motions) {
  TrackFile f;
  f.firstFrameWidth = f.firstFrameHeight = 1000;
  f.firstFrameTime = time;
  f.firstFrameExposure = 60.0;
  f.plateSolution = SimplePlate(cx, 500.0, 150.0, kDec);
  f.imageCount = 5;
  f.imageNames = {"a1.fits", "a2.fits", "a3.fits", "a4.fits", "a5.fits"};
  for (std::size_t i = 0; i < motions.size(); ++i) {
    TrackRecord t;
    t.X = motions[i].x;
    t.Y = motions[i].y;
    t.RateX = motions[i].rateX;
    t.RateY = motions[i].rateY;
    // The track number is the index in the list, so a test can tell which tracks survived the
    // match.
    t.trackNumber = static_cast<std::int32_t>(i);
    f.tracks.push_back(t);
  }
  return f;
}

// Moves 300 s / 30 = 10 px to the right during the run and practically not at all in y. Put into
// both trees under the same plate, it is its own counterpart.
const std::vector<Motion> kOneTrack = {{300, 400, 30.0, kStill}};

// Two root folders, a match object and the recorders around them. The order of the members
// matters, since they are built from top to bottom: the private data folder has to exist before
// the match, and dir before the paths derived from it.
struct Trees {
  ScopedDataDir data;
  TempDir dir;
  MessageBoxRecorder boxes;
  fs::path first = dir.path() / "first", second = dir.path() / "second";
  fs::path jobs = dir.path() / "jobs";
  CrossMatch match{nullptr};
  CrossMatchCounters counters;

  Trees() {
    fs::create_directories(first);
    fs::create_directories(second);
    fs::create_directories(jobs);
    match.SetFollowUpProgram(varnu::test::InstallTrackJobStandin(jobs));
  }
  // A run folder below root holding the file (named name) and, when done, done.txt.
  static fs::path AddRun(const fs::path& folder, TrackFile file, bool done = true,
                         const std::string& name = "track_list_all.trk") {
    fs::create_directories(folder);
    std::string error;
    EXPECT_TRUE(file.Save((folder / name).string(), error, file.tracks)) << error;
    // The temporary stream is closed at the end of the statement, so the marker is on disk before
    // the match runs.
    if (done) std::ofstream(folder / "done.txt") << "done\n";
    return folder / name;
  }
  // Writes both roots into the settings on each call, so a root that a test has set itself would
  // be lost here.
  bool Run() {
    match.Settings().firstRoot = first.string();
    match.Settings().secondRoot = second.string();
    return match.Run(counters);
  }
  std::vector<std::string> Jobs() const { return varnu::test::TrackJobRuns(jobs); }
  // Gives nothing both when the output is missing and when it does not load; tests that care about
  // the difference look for the file itself.
  static std::optional<TrackFile> Output(const fs::path& folder) {
    TrackFile f;
    std::string error;
    if (!f.Load((folder / "track_list_all-cm.trk").string(), error, -1)) return std::nullopt;
    return f;
  }
};

// found includes the unfinished runs: one finished and one unfinished run give found 2 and notDone
// 1.
void ExpectCounters(const CrossMatchCounters& c, int found, int matched, int notDone) {
  EXPECT_EQ(c.found, found);
  EXPECT_EQ(c.matched, matched);
  EXPECT_EQ(c.notDone, notDone);
}

// The default tolerance is 5 s and applies in both directions. A gap of 4.9 s pairs the runs,
// exactly 5.0 s does not.
TEST(CrossMatch, FirstFramesMustBeStrictlyWithinTheTolerance) {
  const struct {
    double offset;
    bool matched;
  } cases[] = {{4.9, true}, {-4.9, true}, {5.0, false}, {-5.0, false}, {60.0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offset);
    Trees t;
    // One level deeper than its partner, so the search has to descend, and the place in the tree
    // plays no part in the pairing.
    const fs::path run = t.first / "night" / "run1";
    Trees::AddRun(run, MakeRun(kStart, 500, kOneTrack));
    Trees::AddRun(t.second / "run1", MakeRun(kStart + c.offset, 500, kOneTrack));
    EXPECT_TRUE(t.Run());
    ExpectCounters(t.counters, 1, c.matched ? 1 : 0, 0);
    const auto out = Trees::Output(run);
    EXPECT_EQ(out.has_value(), c.matched);
    if (c.matched) {
      EXPECT_EQ(out->tracks.size(), 1u);
      // A job is recorded as its mode, a bar and the path of the written list. Mode 5 is the
      // default, and 6 comes with followUpMode6.
      EXPECT_EQ(t.Jobs(),
                std::vector<std::string>{"5|" + (run / "track_list_all-cm.trk").string()});
    } else {
      EXPECT_TRUE(t.Jobs().empty());
    }
  }
}

// The second run's plate is centred 100 px further right: its pixels of the same sky point are
// 100 px to the right. Offsets along x count at cos(60) = 0.5 of their right ascension.
TEST(CrossMatch, TracksWithoutACounterpartOnTheSkyAreDropped) {
  Trees t;
  const fs::path run = t.first / "run";
  // Five frames of 60 s span 300 s. At 50 s per pixel a track ends 6 px down and its counterpart
  // at 30 ends 10 px down, 4 px apart; at 75 it ends 4 px down, 6 px apart. The last track goes 10
  // px left while its counterpart goes 10 px right, 20 px apart at the end.
  Trees::AddRun(run, MakeRun(kStart, 500,
                             {{300, 400, 30.0, kStill},      // same start and end
                              {310, 400, 30.0, kStill},      // 4 px off: kept
                              {320, 400, 30.0, kStill},      // 6 px off: dropped
                              {330, 410, kStill, 50.0},      // ends 4 px apart: kept
                              {340, 420, kStill, 75.0},      // ends 6 px apart: dropped
                              {350, 430, -30.0, kStill}}));  // moving the other way: dropped
  // Add 100 to an x above to find its place here. The track at 320 belongs at 420, which is 6 px
  // from both 414 and 426, so neither neighbour may rescue it.
  Trees::AddRun(t.second / "run", MakeRun(kStart, 600,
                                          {{400, 400, 30.0, kStill},
                                           {414, 400, 30.0, kStill},
                                           {426, 400, 30.0, kStill},
                                           {430, 410, kStill, 30.0},
                                           {440, 420, kStill, 30.0},
                                           {450, 430, 30.0, kStill}}));
  EXPECT_TRUE(t.Run());
  ExpectCounters(t.counters, 1, 1, 0);
  const auto out = Trees::Output(run);
  ASSERT_TRUE(out);
  std::vector<std::int32_t> kept;
  for (const TrackRecord& r : out->tracks) kept.push_back(r.trackNumber);
  EXPECT_EQ(kept, (std::vector<std::int32_t>{0, 1, 3}));
  EXPECT_EQ(out->imageCount, 5);
  EXPECT_EQ(out->checksum, 0u);  // no set is loaded
}

// The runs pair by time alone. That no track agrees does not undo the pair: an empty list is
// written and the job is started on it.
TEST(CrossMatch, ARunWithoutMatchingTracksStillWritesAndStartsTheJob) {
  Trees t;
  const fs::path run = t.first / "run";
  Trees::AddRun(run, MakeRun(kStart, 500, kOneTrack));
  // The same time and plate as the first run, but a track far away from its only one.
  Trees::AddRun(t.second / "run", MakeRun(kStart, 500, {{700, 700, 30.0, kStill}}));
  t.match.Settings().followUpMode6 = true;
  EXPECT_TRUE(t.Run());
  const auto out = Trees::Output(run);
  ASSERT_TRUE(out);
  EXPECT_TRUE(out->tracks.empty());
  EXPECT_EQ(t.Jobs(), std::vector<std::string>{"6|" + (run / "track_list_all-cm.trk").string()});
}

TEST(CrossMatch, UnfinishedRunsAreCountedAndNotPaired) {
  Trees t;
  Trees::AddRun(t.first / "a", MakeRun(kStart, 500, kOneTrack), false);
  Trees::AddRun(t.first / "b", MakeRun(kStart, 500, kOneTrack));
  // The sole finished run of the second tree, so b of the first tree pairs with it in spite of the
  // different folder name.
  Trees::AddRun(t.second / "a", MakeRun(kStart, 500, kOneTrack));
  Trees::AddRun(t.second / "b", MakeRun(kStart, 500, kOneTrack), false);  // not a partner
  EXPECT_TRUE(t.Run());
  ExpectCounters(t.counters, 2, 1, 1);
  EXPECT_FALSE(fs::exists(t.first / "a" / "track_list_all-cm.trk"));
  EXPECT_TRUE(fs::exists(t.first / "b" / "track_list_all-cm.trk"));
  EXPECT_EQ(t.Jobs().size(), 1u);
}

// An input's name must contain track_list_all.trk. The .bak copy does and counts;
// track_list_all-cm.trk does not, which keeps the output of an earlier match from being matched
// again.
TEST(CrossMatch, OnlyNamesHoldingTheListNameAreInputs) {
  Trees t;
  Trees::AddRun(t.first / "cm", MakeRun(kStart, 500, kOneTrack), true, "track_list_all-cm.trk");
  Trees::AddRun(t.first / "copy", MakeRun(kStart, 500, kOneTrack), true, "track_list_all.trk.bak");
  Trees::AddRun(t.first / "other", MakeRun(kStart, 500, kOneTrack), true, "track_list_known.trk");
  Trees::AddRun(t.second / "cm", MakeRun(kStart, 500, kOneTrack), true, "track_list_all-cm.trk");
  Trees::AddRun(t.second / "run", MakeRun(kStart, 500, kOneTrack));
  EXPECT_TRUE(t.Run());
  ExpectCounters(t.counters, 1, 1, 0);
  // The output name is fixed and does not follow the name of the input, here
  // track_list_all.trk.bak.
  EXPECT_TRUE(fs::exists(t.first / "copy" / "track_list_all-cm.trk"));
}

TEST(CrossMatch, OneRootForBothTreesPairsEachRunWithItself) {
  Trees t;
  const fs::path run = t.first / "run";
  Trees::AddRun(run, MakeRun(kStart, 500, {{300, 400, 30.0, kStill}, {600, 650, kStill, -20.0}}));
  t.match.Settings().secondRoot = t.first.string();
  CrossMatchCounters counters;
  // Called directly because the fixture's Run would put the second tree back as second root. The
  // run meets itself with a time difference of 0, and both tracks remain.
  EXPECT_TRUE(t.match.ScanFolder(t.first.string(), t.first.string(), counters));
  ExpectCounters(counters, 1, 1, 0);
  const auto out = Trees::Output(run);
  ASSERT_TRUE(out);
  EXPECT_EQ(out->tracks.size(), 2u);
}

// The unreadable list lies in the second tree beside a done.txt, so it passes as a finished
// candidate and drops out when it is loaded. The first run is still counted as found, with no
// match, and the call succeeds.
TEST(CrossMatch, FilesThatDoNotLoadAreDropped) {
  Trees t;
  Trees::AddRun(t.first / "run", MakeRun(kStart, 500, kOneTrack));
  fs::create_directories(t.second / "broken");
  std::ofstream(t.second / "broken" / "track_list_all.trk") << "not a track file";
  std::ofstream(t.second / "broken" / "done.txt") << "done\n";
  EXPECT_TRUE(t.Run());
  ExpectCounters(t.counters, 1, 0, 0);
  EXPECT_TRUE(t.Jobs().empty());
}

TEST(CrossMatch, RootsThatCannotBeListedAreNamed) {
  {
    // The inner block destroys this fixture with its message box recorder before the next one is
    // built.
    Trees t;
    const fs::path partner = Trees::AddRun(t.second / "run", MakeRun(kStart, 500, kOneTrack));
    fs::remove_all(t.first);
    EXPECT_FALSE(t.Run());
    ASSERT_EQ(t.boxes.boxes().size(), 1u);
    EXPECT_EQ(t.boxes.boxes()[0].text,
              "(1) Invalid search path:\r\n[" + t.first.string() + "/*.*]");
    EXPECT_EQ(t.boxes.boxes()[0].caption, "Error");
    ExpectCounters(t.counters, 0, 0, 0);
    // Still just the track list and done.txt: nothing was written into the second tree.
    EXPECT_EQ(
        std::distance(fs::directory_iterator(partner.parent_path()), fs::directory_iterator{}), 2);
    EXPECT_TRUE(t.Jobs().empty());
  }
  Trees t;
  Trees::AddRun(t.first / "a", MakeRun(kStart, 500, kOneTrack));
  Trees::AddRun(t.first / "b", MakeRun(kStart, 500, kOneTrack));
  fs::remove_all(t.second);
  // A second root that cannot be listed is reported but does not fail the match; a first root that
  // cannot be listed does.
  EXPECT_TRUE(t.Run());
  ASSERT_EQ(t.boxes.boxes().size(), 2u);  // once for each finished run
  EXPECT_EQ(t.boxes.boxes()[1].text, "(2) Invalid search path:\r\n[" + t.second.string() + "/*.*]");
  ExpectCounters(t.counters, 2, 0, 0);
}

TEST(CrossMatch, CommandLineSetsTheFlagAndRootsOverDefaults) {
  Trees t;
  CrossMatchSettings stored;
  stored.timeTolerance = 0.0;  // the file is not read: 4.9 s still match
  ASSERT_TRUE(SaveCrossMatchSettings(stored));
  const fs::path run = t.first / "run";
  Trees::AddRun(run, MakeRun(kStart, 500, kOneTrack));
  Trees::AddRun(t.second / "run", MakeRun(kStart + 4.9, 500, kOneTrack));
  // The quotes around the roots belong to the arguments and have to be gone before the folders are
  // searched.
  shell::CommandLine cmd(
      {"varnu", "11", "1", "\"" + t.first.string() + "\"", "\"" + t.second.string() + "\""});
  EXPECT_EQ(HandleCmdLine_Crossmatch(cmd, t.match), std::nullopt);
  EXPECT_EQ(t.Jobs(), std::vector<std::string>{"6|" + (run / "track_list_all-cm.trk").string()});
  EXPECT_EQ(t.match.Settings().timeTolerance, 5.0);

  const std::string none = (t.dir.path() / "none").string();
  // The first root does not exist, so the search itself fails. The flag 0 must also clear the one
  // left in the same match object by the call before.
  shell::CommandLine missing({"varnu", "11", "0", none, "x"});
  EXPECT_EQ(HandleCmdLine_Crossmatch(missing, t.match), "Error: Unable to search [" + none + "]");
  EXPECT_FALSE(t.match.Settings().followUpMode6);
}

TEST(CrossMatch, CommandLineWithoutAFinishedRunToMatchSaysSo) {
  Trees t;
  // Two ways to have nothing to match: a folder with files but no track list, and a track list
  // without done.txt. The latter gives found 1 and notDone 1, equal counts, and so the message
  // about unfinished runs.
  const fs::path images = t.dir.path() / "images", unfinished = t.dir.path() / "unfinished";
  fs::create_directories(images);
  std::ofstream(images / "img000.fits") << "not an image\n";
  Trees::AddRun(unfinished / "run", MakeRun(kStart, 500, kOneTrack), false);
  Trees::AddRun(t.second / "run", MakeRun(kStart, 500, kOneTrack));
  const struct {
    fs::path root;
    std::string error;
  } cases[] = {
      {t.first,
       "Error: No track list (track_list_all.trk) was found below [" + t.first.string() + "]."},
      {images,
       "Error: No track list (track_list_all.trk) was found below [" + images.string() + "]."},
      {unfinished, "Error: No run below [" + unfinished.string() +
                       "] has finished (done.txt beside its track list)."},
  };
  for (const auto& c : cases) {
    // One match object serves the three cases; the handler starts with new counters each time, so
    // no count carries over.
    shell::CommandLine cmd({"varnu", "11", "0", c.root.string(), t.second.string()});
    EXPECT_EQ(HandleCmdLine_Crossmatch(cmd, t.match), c.error);
  }
  EXPECT_TRUE(t.Jobs().empty());
}

}  // namespace
