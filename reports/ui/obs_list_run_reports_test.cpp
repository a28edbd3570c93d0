/*
 * Runs the list window through whole unattended runs and checks the files it leaves, its lists,
 * its log and the requested exit codes. RunWindow builds the dialog on callbacks that read and
 * fill its own members, so a test changes the run by assigning to w.run before it sends.
 * SendFromWorker then plays the run's part: it adds, saves and resets track by track and finally
 * asks for the reports. The helpers read the files back, and the tests compare them with the
 * tracks that were sent. The list of probable satellites is written by a direct call instead of a
 * message.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "astrometry/star_catalog.h"
#include "foundation/time_conversions.h"
#include "reports/obs_file.h"
#include "reports/ui/obs_list_ades_dlg.h"
#include "tests/mpc80_checker.h"
#include "tests/obs_record_fixtures.h"
#include "tests/report_context_fixture.h"
#include "tests/report_text.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::ui;
using varnu::test::CrLfLines;
using varnu::test::ReadText;

// Bits of the add message's LPARAM. A known object on the run's list is sent as 1 | 2 = 3; a track
// that was not cleared carries 4 instead of 1.
constexpr platform::LPARAM kAlsoRunList = 1, kKnownObject = 2, kNotClearedList = 4;

struct Track {
  int number;
  bool known;
  std::vector<ObsRecord> records;
  platform::LPARAM list = kAlsoRunList;
};

// Two observations of one object per track.
Track MakeTrack(int number, bool known) {
  Track track{number, known, {}};
  const std::string trkSub = "r" + std::to_string(number);
  for (int hour : {20, 21}) {
    // The track number doubles as the minute, so track 4 is observed at 20:04 and 21:04. This
    // keeps the times of different tracks apart and calls for numbers below 60.
    ObsRecord r = varnu::test::FittedObsRecord(
        trkSub, static_cast<double>(MakeTime64Utc(2024, 1, 14, hour, number, 0)));
    SetFieldText(r.raText, "00 41 00.00");
    SetFieldText(r.decText, "+05 30 00.0");
    // Packed, this designation is K24A00B, which the report checks search for.
    if (known) SetFieldText(r.provID, "2024 AB");
    track.records.push_back(r);
  }
  return track;
}

struct RunWindow {
  explicit RunWindow(std::function<AdesReportContext()> context = varnu::test::PassingReportContext)
      : dlg(nullptr, Source(std::move(context))) {
    EXPECT_TRUE(dlg.Create());
    run.autoRunWindow = true;
    run.autoRunActive = true;
    run.outputFolder = out.str();
  }
  ObsListReportSource Source(std::function<AdesReportContext()> context) {
    ObsListReportSource source;
    source.context = std::move(context);
    source.showInfo = [this](std::string_view text) { info.emplace_back(text); };
    // Hands out a copy of the current settings, so changes to run after construction reach the
    // next message.
    source.run = [this] { return run; };
    source.endProgram = [this](int code) { exitCodes.push_back(code); };
    source.progressLog = [this](std::string_view text) { log.emplace_back(text); };
    return source;
  }
  // Sent from a worker thread, as the automatic run sends them; the main thread keeps
  // handling its events meanwhile.
  void SendFromWorker(const std::vector<Track>& tracks, bool finish) {
    std::atomic<bool> done = false;
    std::thread worker([&] {
      // Records are passed by address. They stay valid because tracks belongs to the caller, which
      // does not return before the worker is joined.
      const auto send = [&](unsigned id, const void* record, platform::LPARAM lParam) {
        platform::SendMessage(
            dlg.GetSafeHwnd(),
            platform::MakeMessage(id, reinterpret_cast<platform::WPARAM>(record), lParam));
      };
      for (const Track& track : tracks) {
        for (const ObsRecord& r : track.records)
          send(MSG_OBS_LIST_ADD, &r, track.list | (track.known ? kKnownObject : 0));
        // The same order for each track: the save needs the added records, and the reset clears
        // them before the next track. What was gathered for the run's reports survives the reset.
        send(MSG_OBS_LIST_SAVE_TRACK, nullptr, track.number);
        send(MSG_OBS_LIST_RESET, nullptr, 0);
      }
      if (finish) {
        send(MSG_OBS_LIST_RUN_REPORTS, nullptr, 0);
        send(MSG_OBS_LIST_REFILL, nullptr, 0);
      }
      done = true;
    });
    // Waiting comes before join because the messages are handled on this thread. Joining at once
    // would block it while the worker still waits for an answer.
    platform::WaitUntil([&] { return done.load(); });
    worker.join();
  }
  fs::path File(std::string_view name) const { return out.path() / name; }

  varnu::test::ScopedDataDir data;
  varnu::test::TempDir out;
  varnu::test::MessageBoxRecorder boxes;
  ObsListRunContext run;
  std::vector<std::string> info;
  std::vector<std::string> log;
  std::vector<int> exitCodes;
  // Declared last, so it is built after the members its callbacks use and destroyed before them.
  CObsListADESDlg dlg;
};

int NumLine(const std::string& report) {
  // "NUM 6" gives 6. Without such a line the test fails and gets -1, which matches no expected
  // count.
  for (const std::string& line : CrLfLines(report))
    if (line.starts_with("NUM ")) return std::stoi(line.substr(4));
  ADD_FAILURE() << "no NUM line\n" << report;
  return -1;
}

std::vector<std::string> ObservationLines(const std::string& report) {
  std::vector<std::string> lines;
  // A line of exactly 80 characters is taken for an observation; header lines are told apart by
  // their length alone.
  for (const std::string& line : CrLfLines(report))
    if (line.size() == 80) lines.push_back(line);
  return lines;
}

ObsRecordList ReadObs(const fs::path& path) {
  StarCatalog catalog(nullptr);
  ObsRecordList list;
  EXPECT_TRUE(ReadObsFile(path.string(), catalog, list, true)) << path;
  return list;
}

TEST(ObsListRunReportsTest, UnattendedRunFilesTracksAndReports) {
  RunWindow w;
  w.SendFromWorker({MakeTrack(1, false), MakeTrack(2, true), MakeTrack(3, false)}, true);

  for (int track = 1; track <= 3; ++track) {
    SCOPED_TRACE(track);
    // The four fixed zeros match the five-digit folder name only for one-digit track numbers.
    const ObsRecordList saved =
        ReadObs(w.File("tracks/t0000" + std::to_string(track) + "/observations.obs"));
    ASSERT_EQ(saved.size(), 2u);
    for (const ObsRecord& r : saved) EXPECT_EQ(FieldText(r.trkSub), "r" + std::to_string(track));
  }

  struct Report {
    const char* name;
    int count;
  };
  // Three tracks of two observations make 6 in all. Only track 2 is known, which gives 2 known and
  // 4 unknown.
  for (const Report report :
       {Report{"generated_obs_all.txt", 6}, Report{"generated_obs_only_known.txt", 2},
        Report{"generated_obs_only_unknown.txt", 4},
        Report{"generated_obs_only_known_with_designations.txt", 2}}) {
    SCOPED_TRACE(report.name);
    const std::string text = ReadText(w.File(report.name));
    const auto problems = mpc80::CheckReport(text, true);
    // front() is evaluated only if the expectation fails, and then the list has at least one
    // entry.
    EXPECT_TRUE(problems.empty()) << problems.front() << "\n" << text;
    EXPECT_EQ(NumLine(text), report.count);
    EXPECT_EQ(ObservationLines(text).size(), static_cast<std::size_t>(report.count));
  }
  EXPECT_EQ(NumLine(ReadText(w.File("generated_obs_all.txt"))),
            NumLine(ReadText(w.File("generated_obs_only_known.txt"))) +
                NumLine(ReadText(w.File("generated_obs_only_unknown.txt"))));
  // trkSub alone, except in the report with designations.
  for (const std::string& line :
       ObservationLines(ReadText(w.File("generated_obs_only_known.txt")))) {
    // The known report must name the object by its trkSub only, although its records do have a
    // designation.
    EXPECT_NE(mpc80::detail::Cols(line, 1, 12).find("r2"), std::string_view::npos) << line;
    EXPECT_EQ(line.find("K24A00B"), std::string::npos) << line;
  }
  for (const std::string& line :
       ObservationLines(ReadText(w.File("generated_obs_only_known_with_designations.txt"))))
    EXPECT_EQ(mpc80::detail::Cols(line, 6, 12), "K24A00B");

  EXPECT_FALSE(fs::exists(w.File("generated_obs_not_cleared.txt")));
  EXPECT_FALSE(fs::exists(w.File("probable_satellites.txt")));
  // Reports empty both the shown list and the run's list, and a finished run that went well shows
  // nothing and does not end the program.
  EXPECT_TRUE(w.dlg.Records().empty());
  EXPECT_TRUE(w.dlg.RunRecords().empty());
  EXPECT_EQ(w.dlg.ListCtrl().GetItemCount(), 0);
  EXPECT_TRUE(w.info.empty());
  EXPECT_TRUE(w.exitCodes.empty());
  EXPECT_TRUE(w.boxes.boxes().empty());
}

TEST(ObsListRunReportsTest, TracksNoSatelliteListClearedHaveAReportOfTheirOwn) {
  RunWindow w;
  Track uncleared = MakeTrack(2, false);
  // Replaces the default flag, so this track must appear only in the report of tracks not cleared,
  // while its own .obs file is still saved.
  uncleared.list = kNotClearedList;
  w.SendFromWorker({MakeTrack(1, false), uncleared}, true);

  EXPECT_EQ(ReadObs(w.File("tracks/t00002/observations.obs")).size(), 2u);
  const std::string all = ReadText(w.File("generated_obs_all.txt"));
  EXPECT_EQ(NumLine(all), 2);
  // Columns 6 to 12 are seven wide, so "r1" is followed by five blanks.
  for (const std::string& line : ObservationLines(all))
    EXPECT_EQ(mpc80::detail::Cols(line, 6, 12), "r1     ") << line;
  const std::string held = ReadText(w.File("generated_obs_not_cleared.txt"));
  const auto problems = mpc80::CheckReport(held, true);
  EXPECT_TRUE(problems.empty()) << problems.front() << "\n" << held;
  EXPECT_EQ(NumLine(held), 2);
  for (const std::string& line : ObservationLines(held))
    EXPECT_EQ(mpc80::detail::Cols(line, 6, 12), "r2     ") << line;
  EXPECT_TRUE(w.dlg.Records().empty());
  EXPECT_TRUE(w.info.empty());
  EXPECT_TRUE(w.exitCodes.empty());

  // The next run's list starts empty, and a run with no such track leaves no earlier report.
  w.SendFromWorker({MakeTrack(3, false)}, true);
  EXPECT_FALSE(fs::exists(w.File("generated_obs_not_cleared.txt")));
  // Exactly one line: the file of tracks not cleared is the only one removed, since the others are
  // written afresh.
  EXPECT_EQ(w.log, (std::vector<std::string>{"Removed '" +
                                             w.File("generated_obs_not_cleared.txt").string() +
                                             "' of an earlier run"}));
}

// Each track's heading, then its observations as IOD lines of the IOD report's form, or why
// there are none.
TEST(ObsListRunReportsTest, ProbableSatellitesAreListedWithTheirIodLines) {
  RunWindow w;
  std::vector<ProbableSatelliteTrack> tracks{{"Track 4 (C00004): 600.0\"/min", {}}};
  for (const ObsRecord& r : MakeTrack(4, false).records) tracks[0].observations.push_back(r);
  w.dlg.WriteProbableSatellites(tracks);
  const std::vector<std::string> lines = CrLfLines(ReadText(w.File("probable_satellites.txt")));
  // An assertion and not an expectation, because the lines below are indexed directly.
  ASSERT_GE(lines.size(), 8u);
  EXPECT_EQ(lines[0], "Track 4 (C00004): 600.0\"/min");
  EXPECT_EQ(lines[1], "------ Station ------");
  std::vector<int> hours;
  for (const std::string& line : lines)
    if (const auto read = ParseIodLine(line)) {
      EXPECT_EQ(read->station, "0001") << line;
      // 00 41 00.00 is 41 minutes of right ascension; at 15 degrees an hour that is 41 / 60 * 15 =
      // 10.25 degrees.
      EXPECT_NEAR(read->angles.rightAscension, 10.25, 1e-3) << line;
      // The remainder by 86400 is the time of day in seconds. For 20:04:00 that is 72240, and
      // divided by 3600 and cut off it gives hour 20.
      hours.push_back(static_cast<int>(std::fmod(read->time, 86400.0) / 3600.0));
    }
  EXPECT_EQ(hours, (std::vector<int>{20, 21}));
  EXPECT_TRUE(w.info.empty());

  RunWindow offsite([] {
    AdesReportContext c = varnu::test::PassingReportContext();
    // Without an observatory the report is still written: the heading stays and the reason takes
    // the place of the IOD lines.
    c.observatory.reset();
    return c;
  });
  offsite.dlg.WriteProbableSatellites(tracks);
  EXPECT_EQ(CrLfLines(ReadText(offsite.File("probable_satellites.txt")))[1],
            "No IOD lines: Please specify Observatory information; Settings->Observatory");

  // A run with none removes the earlier run's list.
  offsite.dlg.WriteProbableSatellites({});
  EXPECT_FALSE(fs::exists(offsite.File("probable_satellites.txt")));
  EXPECT_EQ(offsite.log.size(), 1u);
}

TEST(ObsListRunReportsTest, CrossMatchNamesWithoutAnActiveRun) {
  RunWindow w;
  w.run.autoRunActive = false;
  // Cross-match names count as a run of their own as long as the automatic-run window is there, so
  // files are written with autoRunActive off.
  w.run.crossMatchNames = true;
  w.SendFromWorker({MakeTrack(7, true)}, true);
  EXPECT_EQ(ReadObs(w.File("tracks-cm/t00007/observations.obs")).size(), 2u);
  EXPECT_FALSE(fs::exists(w.File("tracks")));
  for (const char* name : {"generated_obs_all-cm.txt", "generated_obs_only_known-cm.txt",
                           "generated_obs_only_unknown-cm.txt"})
    EXPECT_TRUE(fs::exists(w.File(name))) << name;
  EXPECT_FALSE(fs::exists(w.File("generated_obs_all.txt")));
  EXPECT_FALSE(fs::exists(w.File("generated_obs_only_known_with_designations.txt")));
  EXPECT_TRUE(w.dlg.RunRecords().empty());
}

TEST(ObsListRunReportsTest, NothingIsFiledWithoutARun) {
  struct Case {
    const char* name;
    bool window, autoRun, scriptRun;
  };
  // Each case lacks one half of the condition: the first has the window but no kind of run, the
  // second an active run but no window.
  for (const Case c : {Case{"no run, no -cm", true, false, false},
                       Case{"no automatic-run window", false, true, false}}) {
    SCOPED_TRACE(c.name);
    RunWindow w;
    w.run.autoRunWindow = c.window;
    w.run.autoRunActive = c.autoRun;
    w.run.scriptRunActive = c.scriptRun;
    w.SendFromWorker({MakeTrack(7, false)}, true);
    EXPECT_TRUE(fs::is_empty(w.out.path()));
    // The reports were asked for but not made, so both records are still waiting in the run's
    // list.
    EXPECT_EQ(w.dlg.RunRecords().size(), 2u);
  }
  RunWindow script;
  script.run.autoRunActive = false;
  script.run.scriptRunActive = true;
  script.SendFromWorker({MakeTrack(7, false)}, false);
  EXPECT_TRUE(fs::exists(script.File("tracks/t00007/observations.obs")));
}

TEST(ObsListRunReportsTest, FailedWritesLogTwoLinesAndEndWithCodeOne) {
  RunWindow w;
  const fs::path blocker = w.File("not-a-folder");
  // An ordinary file stands where the output folder should be, so neither folders nor reports can
  // be created below it.
  varnu::test::WriteFileBytes(blocker, {'x'});
  w.run.outputFolder = blocker.string();

  w.SendFromWorker({MakeTrack(7, false)}, false);
  EXPECT_EQ(w.info, (std::vector<std::string>{
                        "HandleMsgObsListADESSave: Failed to save observations for track 7",
                        "HandleMsgObsListADESSave: Path='" + blocker.string() +
                            "/tracks/t00007/observations.obs'"}));
  EXPECT_EQ(w.exitCodes, std::vector<int>{1});

  w.info.clear();
  w.exitCodes.clear();
  // Sends no new track. The list still holds the one from the first part, whose failed save did
  // not keep it from being gathered.
  w.SendFromWorker({}, true);
  // Only the first report is named, as the others are not tried after it fails, and the exit code
  // is likewise requested once.
  EXPECT_EQ(w.info, (std::vector<std::string>{
                        "HandleMsgObsListADESGenReport: Failed to generate report file",
                        "HandleMsgObsListADESGenReport: Path='" + blocker.string() +
                            "/generated_obs_all.txt'"}));
  EXPECT_EQ(w.exitCodes, std::vector<int>{1});
  // A failed run must not leave its records behind for the next one.
  EXPECT_TRUE(w.dlg.Records().empty());
  EXPECT_TRUE(w.dlg.RunRecords().empty());
  EXPECT_TRUE(w.boxes.boxes().empty());

  w.info.clear();
  w.exitCodes.clear();
  std::vector<ProbableSatelliteTrack> satellites{{"Track 7", MakeTrack(7, false).records}};
  w.dlg.WriteProbableSatellites(satellites);
  ASSERT_EQ(w.info.size(), 2u);
  // Only the start is compared, since the rest is the text from the file writer; the path line is
  // checked in full.
  EXPECT_TRUE(w.info[0].starts_with("WriteProbableSatellites: ")) << w.info[0];
  EXPECT_EQ(w.info[1],
            "WriteProbableSatellites: Path='" + blocker.string() + "/probable_satellites.txt'");
  EXPECT_EQ(w.exitCodes, std::vector<int>{1});

  // A script's run hears of it from its step and goes on; the program does not end under it.
  w.info.clear();
  w.exitCodes.clear();
  w.run.autoRunActive = false;
  w.run.scriptRunActive = true;
  // Even with no records the reports are attempted, so the same failure occurs again and its two
  // lines appear, this time without an exit code.
  w.SendFromWorker({}, true);
  EXPECT_EQ(w.info.size(), 2u);
  EXPECT_TRUE(w.exitCodes.empty());
}

}  // namespace
