/*
 * Exercises the plate-solve run at three levels: the small parsing and choosing functions alone,
 * Start and Run on a real dialog, and the stripping of solutions from files on disk. Fixture
 * supplies the dialog, FITS files in a temporary folder, and recorders for message boxes and
 * window messages, which the tests compare with the expected text. Most runs get a lambda as their
 * pass, which scripts retry, solved and scale, so no service is needed. The run thread and the
 * default pass have tests of their own.
 */
#include "shell/runs/plate_solve_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "astrometry/plate_solve_settings.h"
#include "astrometry/plate_solve_state.h"
#include "imagemodel/fits_file.h"
#include "imagemodel/fits_test_files.h"
#include "shell/runs/recording_main_window.h"
#include "shell/skyloom_dlg.h"
#include "tests/loopback_server.h"
#include "tests/python_oracle.h"
#include "tests/test_support.h"
#include "tracker/recording_express_window.h"
#include "tracker/synthetic_fits_set.h"

namespace {

using namespace varnu::test;

TEST(ParseHeaderAngle, NumbersOfAHeaderValue) {
  struct Case {
    const char* text;
    bool isRA;
    bool ok;
    double degrees;
  };
  // The rows cover the sign, the separators and the end of a value. "-12 30 00" as a right
  // ascension is -187.5 degrees, wrapped to 172.5, while "-10 15 36" is 10 + 0.25 + 0.01 with the
  // sign put back. An exponent stays inside its number, so 1.5E1 is the single number 15. Two,
  // four or no numbers are refused.
  const Case cases[] = {
      {"'12 30 00'", true, true, 187.5},
      {"'-00 30 00'", false, true, -0.5},
      {"'+45:30:36'", false, true, 45.51},
      {"'-12 30 00'", true, true, 172.5},
      {"'-10 15 36'", false, true, -10.26},
      {"'00 00 00' / '12 30 00'", true, true, 0.0},
      {"83.25 / right ascension", true, true, 83.25},
      {"'1.5E1'", false, true, 15.0},
      {"'12 30 00' 'junk 1 2'", true, true, 187.5},
      {"'12 30'", true, false, 0.0},
      {"'1 2 3 4'", false, false, 0.0},
      {"'abc:x'", true, false, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // No row expects this value, so a parse that reports success without writing out fails the
    // comparison.
    double out = -999.0;
    EXPECT_EQ(ParseHeaderAngle(out, c.text, c.isRA), c.ok);
    if (c.ok) {
      EXPECT_NEAR(out, c.degrees, 1e-9);
    }
  }
}

TEST(PlateSolveRun, ReferenceChoiceAndSettledDownsampleAndMode) {
  struct Choice {
    int choice, count, index;
    bool chosen;
  };
  // The last two rows expect -1, the value index starts with, so they also show that a refused
  // choice leaves it alone. A middle choice gives 2 for both 5 and 4 images.
  for (const Choice& c :
       {Choice{1, 5, 0, true}, Choice{2, 5, 2, true}, Choice{2, 4, 2, true}, Choice{3, 5, 4, true},
        Choice{0, 5, -1, false}, Choice{4, 5, -1, false}}) {
    SCOPED_TRACE(c.choice);
    std::int32_t index = -1;
    EXPECT_EQ(ReferenceIndexForChoice(c.choice, c.count, index), c.chosen);
    EXPECT_EQ(index, c.index);
  }
  struct Settle {
    int downsample, mode, proposedDs, proposedMode, wantDs, wantMode;
  };
  // Mode 1 is standard and 2 extended. In the third row the fixed mode 1 takes downsample 4
  // against a proposal of 2 and 2. A fixed downsample of 3 differs from the proposed 4 and so gets
  // mode 2, while a fixed 4 keeps the proposed mode 1. The last row fixes both, and nothing
  // changes.
  for (const Settle& c :
       {Settle{0, 0, 4, 1, 4, 1}, Settle{0, 0, 2, 2, 2, 2}, Settle{0, 1, 2, 2, 4, 1},
        Settle{0, 2, 4, 1, 2, 2}, Settle{3, 0, 4, 1, 3, 2}, Settle{4, 0, 4, 1, 4, 1},
        Settle{5, 2, 4, 1, 5, 2}}) {
    SCOPED_TRACE(::testing::Message() << c.downsample << " " << c.mode);
    std::int32_t downsample = c.downsample, mode = c.mode;
    SettleDownsampleAndMode(downsample, mode, c.proposedDs, c.proposedMode);
    EXPECT_EQ(downsample, c.wantDs);
    EXPECT_EQ(mode, c.wantMode);
  }
}

// Members are built in the order written, and window and state both refer to main, so main has to
// come before them.
struct Fixture {
  ScopedDataDir data;
  MessageBoxRecorder boxes;
  TempDir dir;
  CSkyloomDlg main;
  RecordingMainWindow window{main};
  FakeImageSet set;
  PlateSolveState& state = main.EnsurePlateSolveState();

  // The default pass finds the service on a loopback port where nothing listens.
  Fixture() {
    main.imageSet = &set;
    int closedPort = 0;
    {
      // The server lives only in this inner block: it is started to obtain a port number and is
      // gone before the address is written.
      Loopback<> gone;
      gone.Start();
      closedPort = gone.port();
    }
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a test body reads it.
    std::ofstream(data.path() / "service_hosts.txt")
        << "plate_solve_service=http://127.0.0.1:" << closedPort << "\n";
  }
  // Real frames of an empty sky, the header cards added to each.
  void WriteImages(int count, const std::vector<std::string>& cards = {}) {
    // Drops the entries of an earlier call, whereas AddImage appends. A test can therefore write
    // one image with certain cards and then add another with different ones.
    set.entries.clear();
    for (int i = 0; i < count; ++i) AddImage(cards);
  }
  void AddImage(const std::vector<std::string>& cards) {
    // The entry count gives both the file name and the pixel value, so each frame is flat at its
    // own level: 100 for the first, 101 for the second.
    const auto i = set.entries.size();
    auto bytes = FitsHeaderBytes(ImageCards(16, 64, 48, cards));
    Append(bytes, FitsDataBytes(std::vector<std::int16_t>(64 * 48, std::int16_t(100 + i))));
    const std::string path = dir.str() + "/img" + std::to_string(i) + ".fits";
    WriteFileBytes(path, bytes);
    set.entries.push_back({path, 64, 48, 0.0, 0.0});
  }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    for (const auto& b : boxes.boxes()) texts.push_back(b.caption + ": " + b.text);
    return texts;
  }
};

TEST(PlateSolveRun, StartRefusesWhileBusyOrWithoutImages) {
  Fixture f;
  // A marker value: still finding 7 at the end shows that neither refusal wrote the settings into
  // the state.
  f.state.downsample = 7;
  EXPECT_FALSE(f.state.Start(nullptr));
  EXPECT_EQ(f.Boxes(), std::vector<std::string>{"Error: File list is empty -- cannot proceed"});
  f.WriteImages(1);
  // Clearing the first message lets the next comparison expect exactly one box.
  f.boxes.clear();
  f.state.busy = true;
  EXPECT_FALSE(f.state.Start(nullptr));
  EXPECT_EQ(f.Boxes(), std::vector<std::string>{"Error: Plate solving in progress; please wait"});
  EXPECT_EQ(f.state.downsample, 7);
  EXPECT_TRUE(f.state.busy);
}

// Calls Start twice on one state, first with stored settings and then with options, so the second
// half also shows that nothing from the first call lingers.
TEST(PlateSolveRun, StartCopiesTheSettingsOrTheCallersOptions) {
  Fixture f;
  f.WriteImages(2);
  PlateSolveSettings s;
  s.downsample = 3;
  s.extractMode = 2;
  s.refImageChoice = 3;
  s.scaleLower = 0.5;
  s.scaleUpper = 4.0;
  s.narrowSearch = true;
  s.searchRadius = 7.5;
  s.expectedSource = 1;
  // Read as a right ascension in hours and a declination in degrees: 12.5 h is 187.5 degrees, and
  // -10 30 00 is -10.5.
  s.expectedText = "12 30 00 -10 30 00";
  s.solveAll = true;
  ASSERT_TRUE(WritePlateSolveSettings(false, s));
  ASSERT_TRUE(f.state.Start(nullptr));
  EXPECT_EQ(f.state.downsample, 3);
  EXPECT_EQ(f.state.extractMode, 2);
  EXPECT_EQ(f.state.refImageChoice, 3);
  EXPECT_EQ(f.state.scaleLower, 0.5);
  EXPECT_EQ(f.state.scaleUpper, 4.0);
  EXPECT_TRUE(f.state.useExpected);
  EXPECT_EQ(f.state.searchRadius, 7.5);
  EXPECT_TRUE(f.state.hasExpected);
  EXPECT_NEAR(f.state.expectedRA, 187.5, 1e-9);
  EXPECT_NEAR(f.state.expectedDec, -10.5, 1e-9);
  EXPECT_TRUE(f.state.solveAll);

  PlateSolveOptions o;
  o.scaleLower = 1.0;
  o.scaleUpper = 2.0;
  o.extractMode = 1;
  o.downsample = 4;
  o.refImageChoice = 2;
  // The option is the opposite of the state's solveAll, which is expected to be false below.
  o.onlyReference = true;
  o.narrowSearch = false;
  ASSERT_TRUE(f.state.Start(&o));
  EXPECT_EQ(f.state.downsample, 4);
  EXPECT_EQ(f.state.extractMode, 1);
  EXPECT_EQ(f.state.refImageChoice, 2);
  EXPECT_EQ(f.state.scaleLower, 1.0);
  EXPECT_FALSE(f.state.useExpected);
  // The first Start found a position; with narrow search off, the second has to clear it.
  EXPECT_FALSE(f.state.hasExpected);
  EXPECT_EQ(f.state.expectedRA, 0.0);
  EXPECT_FALSE(f.state.solveAll);
}

// The automatic run's PLTSVR_* keys reach a run only while that run is active.
TEST(PlateSolveRun, StartTakesTheAutomaticRunsOverrides) {
  Fixture f;
  f.WriteImages(2);
  PlateSolveSettings s;
  s.downsample = 3;
  s.scaleLower = 0.5;
  s.solveAll = true;
  ASSERT_TRUE(WritePlateSolveSettings(false, s));
  const auto path = f.dir.path() / "override.txt";
  // CURRENT_VALUE is expected to keep the stored 0.5, so scaleLower is the same on both turns of
  // the loop below.
  std::ofstream(path) << "PLTSVR_DOWNSAMPLE=2\nPLTSVR_SCALE_LOWER=CURRENT_VALUE\n"
                         "PLTSVR_ONLY_REF=TRUE\n";
  f.main.autoRunConfig.BuildOverrideConfig({}).LoadConfig(path.string());
  // The overrides stay loaded on both turns; only the flag changes, so any difference in the state
  // comes from it.
  for (const bool active : {false, true}) {
    SCOPED_TRACE(active ? "during the run" : "outside it");
    f.main.autoRunActive = active;
    ASSERT_TRUE(f.state.Start(nullptr));
    EXPECT_EQ(f.state.downsample, active ? 2 : 3);
    EXPECT_EQ(f.state.scaleLower, 0.5);
    EXPECT_EQ(f.state.solveAll, !active);
  }
}

// The end of a run in the express chain goes on with the solved copies, or with the next step.
TEST(PlateSolveRun, TheEndOfARunTellsTheExpressChain) {
  struct Case {
    const char* name;
    bool inStep, solved;
    std::vector<std::string> told, log;
    bool progressClosed;
  };
  // Each entry of told is the step number, a space and the folder. The failed row expects "0 "
  // although a solution folder is set, because only a solved run passes its folder on. Outside the
  // chain nothing is told or logged there.
  const Case cases[] = {
      {"solved", true, true, {"1 /out/night_p"}, {"Plate solve completed OK"}, true},
      {"failed", true, false, {"0 "}, {"Error: Plate solving failed"}, false},
      {"outside the chain", false, true, {}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new fixture for each row keeps the recorded messages of one case out of the next.
    Fixture f;
    RecordingExpressWindow express;
    express.inStep = c.inStep;
    f.main.expressMode = &express;
    f.state.solved = c.solved;
    f.state.solutionFolder = "/out/night_p";
    f.state.busy = true;
    // Called directly, without a run before it. The empty function stands for having no windows to
    // refresh, and OnRunFinished skips it.
    f.state.OnRunFinished({});
    f.window.Flush();
    EXPECT_EQ(express.told, c.told);
    EXPECT_EQ(f.window.logLines, c.log);
    const bool closed = std::ranges::find(f.window.plateSolveKinds, kPlateSolveCloseProgress) !=
                        f.window.plateSolveKinds.end();
    EXPECT_EQ(closed, c.progressClosed);
    EXPECT_FALSE(f.state.busy);
    // express is destroyed before the fixture, so the dialog must not keep pointing at it.
    f.main.expressMode = nullptr;
  }
}

TEST(PlateSolveRun, ExpectedPositionFromTheFirstImagesHeader) {
  struct Case {
    std::vector<std::string> cards;
    bool has;
    double ra, dec;
  };
  // The second and third rows give OBJCTRA without OBJCTDEC, so that pair is passed over and its
  // 12 30 00 must not be mixed with another pair's declination. In the fourth row OBJRA holds no
  // number, and the search moves on to RA and DEC. Zero for both counts as no position.
  const Case cases[] = {
      {{FitsCardText("OBJCTRA", "'12 30 00'"), FitsCardText("OBJCTDEC", "'-00 30 00'")},
       true,
       187.5,
       -0.5},
      {{FitsCardText("OBJCTRA", "'12 30 00'"), FitsCardText("OBJRA", "'06 00 00'"),
        FitsCardText("OBJDEC", "'+45:30:36'")},
       true,
       90.0,
       45.51},
      {{FitsCardText("OBJCTRA", "'12 30 00'"), FitsCardText("RA", "10.5"),
        FitsCardText("DEC", "-20.25")},
       true,
       10.5,
       -20.25},
      {{FitsCardText("OBJRA", "'bad'"), FitsCardText("OBJDEC", "'1 2 3'"),
        FitsCardText("RA", "30.0"), FitsCardText("DEC", "5.0")},
       true,
       30.0,
       5.0},
      {{FitsCardText("RA", "0.0"), FitsCardText("DEC", "0.0")}, false, 0.0, 0.0},
      {{}, false, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cards.empty() ? "no cards" : c.cards.front());
    Fixture f;
    f.WriteImages(1, c.cards);
    // Only the first entry's header counts.
    f.AddImage({FitsCardText("RA", "45.0"), FitsCardText("DEC", "45.0")});
    // The rows rely on the default settings using narrow search with the header as the source;
    // otherwise hasExpected would stay false in all of them.
    ASSERT_TRUE(WritePlateSolveSettings(false, PlateSolveSettings{}));
    ASSERT_TRUE(f.state.Start(nullptr));
    EXPECT_EQ(f.state.hasExpected, c.has);
    // Without a position the coordinates have no meaning, so they are not compared.
    if (c.has) {
      EXPECT_NEAR(f.state.expectedRA, c.ra, 1e-9);
      EXPECT_NEAR(f.state.expectedDec, c.dec, 1e-9);
    }
  }
}

// A camera's header gives the scale: the first pass searches 10 % around it whatever the
// settings' bounds, the retry within those bounds; a caller's bounds stand as given.
TEST(PlateSolveRun, TheFirstImagesHeaderGivesTheScaleItsRetryTheSettings) {
  // Pixel size in micrometres over focal length in millimetres, with the factor that yields
  // arcseconds per pixel.
  const double scale = 206.264806247 * 9.0 / 176.8;  // 10.5 arcsec/pixel
  Fixture f;
  f.WriteImages(1, {FitsCardText("FOCALLEN", "176.8"), FitsCardText("XPIXSZ", "9.0")});
  // The second image would give about 1.86, so reading the wrong header would show up in the
  // comparison below.
  f.AddImage({FitsCardText("FOCALLEN", "1000.0"), FitsCardText("XPIXSZ", "9.0")});
  ASSERT_TRUE(WritePlateSolveSettings(false, PlateSolveSettings{}));  // 0.2 to 10
  ASSERT_TRUE(f.state.Start(nullptr));
  ASSERT_TRUE(f.state.headerScale);
  EXPECT_NEAR(f.state.headerScale->arcsecPerPixel, scale, 1e-9);
  // With both values fixed, the proposal for the reference image cannot change them.
  f.state.downsample = 4;
  f.state.extractMode = 1;
  std::vector<std::pair<double, double>> searched;
  f.state.Run([&](PlateSolveState& s, std::int32_t, bool& retry, double&) {
    searched.emplace_back(s.scaleLower, s.scaleUpper);
    // Asks for a retry on the first call only, so each set of bounds is recorded once.
    retry = searched.size() == 1;
    s.solved = false;
    return false;
  });
  ASSERT_EQ(searched.size(), 2u);
  // The scale of about 10.5 lies above the settings' upper bound of 10, so this also shows that
  // the header's range is not cut to the settings.
  EXPECT_NEAR(searched[0].first, scale * 0.9, 1e-9);
  EXPECT_NEAR(searched[0].second, scale * 1.1, 1e-9);
  // An exact comparison works because the retry copies the settings' bounds and computes nothing.
  EXPECT_EQ(searched[1], std::pair(0.2, 10.0));
  const auto& lines = f.window.plateSolveLines;
  for (const char* line :
       {"Plate scale from the FITS header=[10.50] arcsec/pixel (FOCALLEN 176.8 mm, XPIXSZ 9 um); "
        "searching [9.45] to [11.55]",
        "Plate scale bounds of the settings=[0.20] to [10.00] arcsec/pixel"})
    EXPECT_NE(std::ranges::find(lines, line), lines.end()) << line;

  PlateSolveOptions o;
  o.scaleLower = 1.0;
  o.scaleUpper = 2.0;
  // The image still carries the same cards, so an empty headerScale shows that a caller's options
  // keep the header from being read for the scale.
  ASSERT_TRUE(f.state.Start(&o));
  EXPECT_FALSE(f.state.headerScale);
  searched.clear();
  f.state.Run([&](PlateSolveState& s, std::int32_t, bool& retry, double&) {
    searched.emplace_back(s.scaleLower, s.scaleUpper);
    retry = false;
    return false;
  });
  EXPECT_EQ(searched, (std::vector<std::pair<double, double>>{{1.0, 2.0}}));
}

TEST(PlateSolveRun, RunLogsTheReferenceTheRetryAndTheEnd) {
  struct Pass {
    bool retry, solved;
    double scale;
  };
  struct Case {
    int downsample, mode;
    std::vector<Pass> passes;
    std::vector<std::string> lines;         // after the reference lines
    std::vector<std::pair<int, int>> seen;  // downsample and mode of each pass
  };
  // In the first row the second pass asks for a retry as well, yet only two passes are expected.
  // The second row goes from mode 2 with downsample 3 to mode 1 with 4, not back to 3, and logs
  // 1.234 as 1.23. In the third row a scale of 0.005 is below the 0.01 limit, so no scale line
  // appears.
  const Case cases[] = {
      {4,
       1,
       {{true, false, 0}, {true, false, 0}},
       {"Retrying with mode=[2] downsample=[2]", "Plate solving failed."},
       {{4, 1}, {2, 2}}},
      {3,
       2,
       {{true, false, 0}, {false, true, 1.234}},
       {"Retrying with mode=[1] downsample=[4]", "Found plate scale=[1.23]",
        "Plate solving finished OK."},
       {{3, 2}, {4, 1}}},
      {2, 2, {{false, true, 0.005}}, {"Plate solving finished OK."}, {{2, 2}}},
      {2, 2, {{false, false, 0}}, {"Plate solving failed."}, {{2, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines.front());
    Fixture f;
    f.WriteImages(3);
    f.state.refImageChoice = 3;
    f.state.downsample = c.downsample;
    f.state.extractMode = c.mode;
    // Set beforehand to show that Run clears a request left over from earlier.
    f.state.abortRequested = true;
    std::size_t calls = 0;
    std::vector<std::pair<int, int>> seen;
    auto pass = [&](PlateSolveState& s, std::int32_t reference, bool& retry, double& scale) {
      // Choice 3 is the last image, which is index 2 of three.
      EXPECT_EQ(reference, 2);
      EXPECT_EQ(scale, 0.0);
      seen.emplace_back(s.downsample, s.extractMode);
      // Calls beyond the scripted ones repeat the last entry, so an unwanted extra pass shows up
      // as a mismatch in seen and not as an exception from at.
      const Pass& p = c.passes.at(std::min(calls++, c.passes.size() - 1));
      retry = p.retry;
      scale = p.scale;
      s.solved = p.solved;
      return p.solved;
    };
    f.state.Run(pass);
    EXPECT_FALSE(f.state.abortRequested);
    EXPECT_EQ(seen, c.seen);
    ASSERT_FALSE(f.window.plateSolveKinds.empty());
    // The finished message has to be the last one, since it announces that the run has nothing
    // more to report.
    EXPECT_EQ(f.window.plateSolveKinds.back(), kPlateSolveRunFinished);
    f.state.busy = true;
    bool refreshed = false;
    // Stores what busy was during the callback, which proves that the windows are refreshed before
    // the state is released.
    f.state.OnRunFinished([&] { refreshed = f.state.busy; });
    EXPECT_TRUE(refreshed);
    EXPECT_FALSE(f.state.busy);
    std::vector<std::string> want = {"Identifying reference image...",
                                     "Index of reference image=[2]"};
    const auto& lines = f.window.plateSolveLines;
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 2), want);
    std::vector<std::string> tail;
    // Only lines with these three beginnings are compared, so whatever else is logged on the way
    // does not matter.
    for (const std::string& l : lines)
      if (l.starts_with("Retrying") || l.starts_with("Found") || l.starts_with("Plate solving"))
        tail.push_back(l);
    EXPECT_EQ(tail, c.lines);
  }
}

TEST(PlateSolveRun, TheDefaultPassNeedsAUsableServiceAddress) {
  Fixture f;
  f.WriteImages(1);
  // Opening the file again truncates it, so this address replaces the loopback one the fixture
  // wrote.
  std::ofstream(f.data.path() / "service_hosts.txt") << "plate_solve_service=http://example.org\n";
  f.state.refImageChoice = 1;
  f.state.downsample = 2;
  f.state.extractMode = 2;
  // Starts out true so that the check after the run proves the failing pass reset it.
  f.state.solved = true;
  EXPECT_FALSE(f.state.Run());
  EXPECT_FALSE(f.state.solved);
  const auto& lines = f.window.plateSolveLines;
  EXPECT_EQ(std::count(lines.begin(), lines.end(),
                       "RetrieveSolution: No usable plate-solve service address"),
            1);
  // A second pass would meet the same address, so this failure must not lead to a retry.
  for (const std::string& l : lines) EXPECT_FALSE(l.starts_with("Retrying"));
}

TEST(PlateSolveRun, RunThreadEndsThroughTheMainDialog) {
  Fixture f;
  f.WriteImages(2);
  f.state.refImageChoice = 2;
  f.state.downsample = 2;
  f.state.extractMode = 2;
  StartPlateSolveThread(f.state);
  // Run does not clear busy, so this holds even if the thread has already ended.
  EXPECT_TRUE(f.state.busy);
  EXPECT_NE(f.state.runThreadId, 0u);
  // Waits for the message and not for the thread, because the message is how the end of a run is
  // announced.
  platform::WaitUntil([&] {
    return !f.window.plateSolveKinds.empty() &&
           f.window.plateSolveKinds.back() == kPlateSolveRunFinished;
  });
  // The message is sent from inside Run, so the thread may still be finishing. It must be joined
  // before the fixture, and the state it refers to, goes away.
  f.state.runThread.join();
  // The middle of two images is 2 / 2, so index 1. The line before it is the one that announces
  // the search.
  EXPECT_EQ(f.window.plateSolveLines.at(1), "Index of reference image=[1]");
}

// A solved image with an image extension; the WCS cards and T_IS_REF go, all else stays.
std::vector<unsigned char> SolvedImage(std::size_t& primaryHeaderBytes) {
  std::vector<std::string> cards = {FitsCardText("EXTEND", "T"),
                                    FitsCardText("OBJECT", "'M 42'"),
                                    FitsCardText("CTYPE1", "'RA---TAN-SIP'"),
                                    FitsCardText("CTYPE2", "'DEC--TAN-SIP'"),
                                    FitsCardText("CRVAL1", "83.8"),
                                    FitsCardText("CRVAL2", "-5.4"),
                                    FitsCardText("CRPIX1", "16.0"),
                                    FitsCardText("CRPIX2", "10.0"),
                                    FitsCardText("CD1_1", "-0.0003"),
                                    FitsCardText("CD1_2", "0.0"),
                                    FitsCardText("CD2_1", "0.0"),
                                    FitsCardText("CD2_2", "0.0003"),
                                    FitsCardText("A_ORDER", "2"),
                                    FitsCardText("A_2_0", "1E-6"),
                                    FitsCardText("B_ORDER", "2"),
                                    FitsCardText("B_0_2", "1E-6"),
                                    FitsCardText("T_IS_REF", "'T'")};
  // Filler: a FITS block holds 36 cards of 80 bytes, and these 30 with the 17 above take the
  // header past one block.
  for (int i = 0; i < 30; ++i) cards.push_back(FitsCardText("HISTORY" + std::to_string(i), "1"));
  auto bytes = FitsHeaderBytes(ImageCards(16, 32, 20, cards));
  // Handed back so that the test can find where the pixel data starts in the original bytes.
  primaryHeaderBytes = bytes.size();
  std::vector<std::int16_t> pixels(32 * 20);
  // Neighbouring pixels differ, so a shift of the data by even one pixel would be noticed. The
  // last one, i = 639, is 639 * 37 - 9000 = 14643.
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = std::int16_t(i * 37 - 9000);
  Append(bytes, FitsDataBytes(pixels));
  // A small float image as a second unit. PCOUNT and GCOUNT are keywords that FITS requires in an
  // extension header.
  Append(bytes, FitsHeaderBytes(ImageCards(
                    -32, 4, 3, {FitsCardText("PCOUNT", "0"), FitsCardText("GCOUNT", "1")}, false)));
  Append(bytes, FitsDataBytes(std::vector<float>(12, 2.5f)));
  return bytes;
}

// Strips two identical files through the dialog, then compares them with the original bytes and,
// where Python can run it, with what astropy reads.
TEST(PlateSolveRun, StripWcsKeepsEveryByteAfterTheHeader) {
  Fixture f;
  std::size_t headerBytes = 0;
  const std::vector<unsigned char> original = SolvedImage(headerBytes);
  // FITS headers fill whole blocks of 2880 bytes, so this makes sure that the header spans at
  // least two.
  ASSERT_GT(headerBytes, 2880u);  // the header shrinks by a block
  std::vector<std::string> paths;
  for (int i = 0; i < 2; ++i) {
    paths.push_back(f.dir.str() + "/solved" + std::to_string(i) + ".fits");
    WriteFileBytes(paths.back(), original);
    f.set.entries.push_back({paths.back(), 32, 20, 0.0, 0.0});
  }
  ASSERT_TRUE(f.main.StripWCSFromImageFiles());
  EXPECT_EQ(f.window.plateSolveLines,
            (std::vector<std::string>{"[1/2] " + paths[0], "[2/2] " + paths[1]}));
  // Everything after the primary header: the pixels, their padding and the whole extension.
  const std::vector<unsigned char> tail(original.begin() + headerBytes, original.end());
  for (const std::string& path : paths) {
    FitsFile header;
    ASSERT_TRUE(header.Read(path, false));
    // Samples from each group: the projection, the matrix, the distortion terms and the reference
    // mark. OBJECT, checked next, has to survive.
    for (const char* key : {"CTYPE1", "CRVAL1", "CD1_1", "A_ORDER", "A_2_0", "B_0_2", "T_IS_REF"})
      EXPECT_FALSE(header.Lookup(key)) << key;
    EXPECT_TRUE(header.Lookup("OBJECT"));
    const std::vector<unsigned char> now = ReadFileBytes(path);
    // Asserted and not just expected, because the comparison after it would read past the end of a
    // shorter file.
    ASSERT_EQ(now.size(), header.headerSize() + tail.size());
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), now.begin() + header.headerSize()));
  }
  const auto astropy = PythonOutput("import astropy.io.fits", R"(
import sys
with astropy.io.fits.open(sys.argv[1]) as h:
    print(len(h), 'CTYPE1' in h[0].header, h[0].header['OBJECT'], int(h[0].data[19, 31]),
          float(h[1].data[2, 3]))
)",
                                    {paths[0]});
  // No output means that the outside check could not be made, and the test then rests on the byte
  // comparison alone.
  if (astropy) {
    // Two units, no CTYPE1, the object's name, then the last pixel of each image: row 19, column
    // 31 is index 639, hence 14643, and the extension holds 2.5 throughout.
    EXPECT_EQ(*astropy, "2 False M 42 14643 2.5\n");
  }
}

TEST(PlateSolveRun, StripWcsLeavesAFileItCannotReadAlone) {
  Fixture f;
  const std::string bad = f.dir.str() + "/bad.fits";
  WriteFileBytes(bad, {'n', 'o', 't'});
  f.set.entries.push_back({bad, 1, 1, 0.0, 0.0});
  // This file is never created. Only the first file's lines are expected in the log, which shows
  // that the loop ends at the first failure and does not reach the second entry.
  f.set.entries.push_back({f.dir.str() + "/never.fits", 1, 1, 0.0, 0.0});
  EXPECT_FALSE(f.main.StripWCSFromImageFiles());
  EXPECT_EQ(f.window.plateSolveLines,
            (std::vector<std::string>{"[1/2] " + bad, "Unable to read FITS header"}));
  // The header could not be read, so the file must still hold its three bytes.
  EXPECT_EQ(ReadFileBytes(bad), (std::vector<unsigned char>{'n', 'o', 't'}));
}

}  // namespace
