// Express mode through the real main window: the chain's steps, the runs it hands work to, the
// reloads of their output folders and the end of the chain.

#include "review/ui/express_mode_dlg.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "astrometry/plate_solve_service.h"
#include "astrometry/plate_solve_state.h"
#include "astrometry/plate_solve_test_service.h"
#include "foundation/ui/progress_dlg.h"
#include "imagemodel/fits_file.h"
#include "imagemodel/img_dir_settings.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "improc/debayer_settings.h"
#include "improc/ui/debayer_dlg.h"
#include "improc/ui/resize_images_dlg.h"
#include "review/ui/auto_run_dlg.h"
#include "shell/runs/eval_images_run.h"
#include "shell/runs/solve_input_test_frames.h"
#include "shell/ui/test_program.h"
#include "tests/test_paths.h"
#include "tests/test_support.h"
#include "tests/window_shot.h"
#include "tracker/eval_images_settings.h"
#include "tracker/eval_result.h"
#include "tracker/eval_star_night.h"
#include "tracker/synthetic_fits_set.h"
#include "tracker/ui/eval_images_dlg.h"
#include "tracker/ui/eval_images_report_dlg.h"
#include "tracker/ui/test_target_dlg.h"
#include "viewer/ui/img_viewer_dlg.h"

namespace {

namespace fs = std::filesystem;
using namespace varnu::test;

constexpr int kStart = 1412;

enum class Frames { kPlateSolved, kUnsolved, kStars, kColourMosaics, kEvaluation };

// Eleven plate-solved 256 x 256 colour mosaics (RGGB).
std::vector<std::string> WriteColourMosaics(const std::string& folder) {
  FitsFramesLayout layout{11, 256, 120.0};
  layout.cards = {{"BAYERPAT", "'RGGB'"}, {"XBINNING", "1"}};
  return WriteFitsFrames(folder, SyntheticPixels({.frames = 11, .size = 256}), layout, true);
}

constexpr unsigned kStep = 32812;

// The program with four plate-solved frames in the image manager and the express switches
// stored before the window is built.
struct Chain {
  ScopedDataDir data;
  TempDir dir;
  MessageBoxRecorder boxes;
  std::string night;
  Program p;
  CExpressModeDlg* express = nullptr;
  std::vector<std::pair<int, int>> autoRunStages;

  // kEvaluation: four frames of a star grid, the later ones shifted by shift pixels, with the
  // grid's stars as the offline catalog.
  explicit Chain(const ExpressModeSettings& switches, Frames frames = Frames::kPlateSolved,
                 double shift = 0.0, const std::string& folderName = "night1")
      : night((dir.path() / folderName).string()) {
    fs::create_directories(night);
    const std::vector<std::string> files =
        frames == Frames::kStars           ? WriteStarGridFrames(night, 3)
        : frames == Frames::kColourMosaics ? WriteColourMosaics(night)
        : frames == Frames::kEvaluation
            ? WriteEvalStarNight(night, 4, shift, dir.path() / "catalog")
            : WriteSyntheticFits(night, {.frames = 4, .size = 32}, frames == Frames::kPlateSolved);
    EXPECT_TRUE(SaveExpressModeSettings(switches));
    p.main.interactive = false;  // the runs' own windows stay closed
    Load(files);
    express = p.window.OpenExpressMode(true);
    express->postToAutoRun = [this](platform::WPARAM stage, platform::LPARAM result) {
      autoRunStages.emplace_back(static_cast<int>(stage), static_cast<int>(result));
    };
  }

  void Load(const std::vector<std::string>& files) {
    CImageManagerDlg* manager = p.window.ImageManager();
    ASSERT_TRUE(manager->AddFiles(manager->GetSafeHwnd(), 0, files, true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Images().size() == files.size(); }, 60000));
  }
  std::vector<std::string> Images() {
    std::vector<std::string> paths;
    if (p.main.imageSet)
      for (const RunImageEntry& e : p.main.imageSet->RunEntries()) paths.push_back(e.path);
    return paths;
  }
  void SetAutoRun(int mode, bool runTracker) {
    p.main.autoRunActive = true;
    p.window.AutoRun()->State().commandLineMode = mode;
    p.window.AutoRun()->Settings().runTracker = runTracker;
  }
  std::string Log() {
    return p.window.ProgressLog() ? p.window.ProgressLog()->Log().GetWindowText() : std::string();
  }
  bool Logged(const std::string& line) { return Log().find(line) != std::string::npos; }
  // The chain waits at step for an operation: no thread of it or of a run is left.
  // The step's messages to the main window are handled before the last look.
  bool WaitAt(int step) {
    const auto waiting = [&] {
      return express->CurrentStep() == step && !express->StepThreadBusy() && !p.main.runActive &&
             !p.main.runThread.Busy() && !p.main.finishThread.Busy() &&
             !p.window.ImageManager()->IsAdding();
    };
    for (int look = 0; look < 2; ++look) {
      if (!QTest::qWaitFor(waiting, 60000)) return false;
      QCoreApplication::processEvents();
    }
    return waiting();
  }
  bool WaitFinished() {
    return QTest::qWaitFor(
        [&] { return express->CurrentStep() == kExpressFinishStep && !express->StepThreadBusy(); },
        60000);
  }
  // What an operation that is not part of this program would report: its output folder.
  std::string ReportFolder(const std::string& from, const std::string& suffix) {
    const std::string out = from + suffix;
    fs::create_directories(out);
    for (const auto& e : fs::directory_iterator(from))
      fs::copy_file(e.path(), fs::path(out) / e.path().filename());
    platform::PostMessage(express->GetSafeHwnd(), platform::MakeTextMessage(kStep, out, 1));
    return out;
  }
};

// The lines in the order they must appear in the log.
void ExpectInOrder(const std::string& log, const std::vector<std::string>& lines) {
  std::size_t at = 0;
  for (const std::string& line : lines) {
    const std::size_t found = log.find(line, at);
    ASSERT_NE(found, std::string::npos) << "missing after position " << at << ": " << line << "\n"
                                        << log;
    at = found + line.size();
  }
}

TEST(ExpressModeUiTest, EverySwitchOffRunsEveryStepWithItsSkipLine) {
  struct Case {
    bool autoLoad;
    std::size_t imagesAfter;  // the finished chain's folder is loaded again only with auto load
  };
  for (const Case c : {Case{false, 0}, Case{true, 4}}) {
    SCOPED_TRACE(c.autoLoad ? "auto load" : "no auto load");
    Chain chain({});
    ASSERT_TRUE(SaveImgDirSettings({kOutputAdjacent, false, c.autoLoad, ""}));
    chain.express->SendCommand(kStart);
    EXPECT_EQ(chain.express->GetDlgItemText(kStart), "Cancel");
    ASSERT_TRUE(chain.WaitFinished()) << chain.Log();
    ExpectInOrder(chain.Log(),
                  {"Beginning Express mode...", "Skipping reduction...", "Skipping debayer...",
                   "Continuing image subset...", "Skipping plate solve...", "Skipping alignment...",
                   "Skipping drizzle...", "Skipping image evaluation...",
                   "Skipping test target injection...", "Skipping image shuffle routine...",
                   "Express mode finished", "Output located in '" + chain.night + "'"});
    EXPECT_EQ(chain.express->GetDlgItemText(kStart), "Start");
    EXPECT_FALSE(chain.express->IsWindowVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return chain.Images().size() == c.imagesAfter; }, 60000));
    EXPECT_TRUE(chain.autoRunStages.empty());
  }
}

TEST(ExpressModeUiTest, ReductionHandsItsSwitchesToTheCalibrationRunAndReloadsItsOutput) {
  struct Case {
    bool calibrate, resize;
    int calibrationMode;  // wParam of 32853 as the run took it
    bool autoRun;         // the resize reports its folder itself; the run does not finish
  };
  const Case cases[] = {{false, true, 2, false},
                        {true, false, 1, false},
                        {true, true, 3, false},
                        {false, true, 2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("calibrate " + std::to_string(c.calibrate) + " resize " +
                 std::to_string(c.resize) + (c.autoRun ? " automatic run" : ""));
    ExpressModeSettings on;
    on.calibrate = c.calibrate;
    on.resize = c.resize;
    on.cleanUp = true;
    Chain chain(on);
    if (c.autoRun) chain.SetAutoRun(1, false);
    chain.express->SendCommand(kStart);
    ASSERT_TRUE(chain.WaitFinished()) << chain.Log();
    EXPECT_EQ(chain.p.main.calibrationMode, c.calibrationMode);
    const std::string output = chain.night + "_c";
    ExpectInOrder(chain.Log(), {"Applying reduction...", "LoadImages: 4 images identified [OK]",
                                "Skipping debayer...", "Express mode finished",
                                "Output located in '" + output + "'"});
    // The starting folder stays though clean-up is on; the lights are untouched.
    EXPECT_EQ(std::distance(fs::directory_iterator(chain.night), fs::directory_iterator()), 4);
    EXPECT_EQ(std::distance(fs::directory_iterator(output), fs::directory_iterator()), 4);
    if (c.autoRun) {
      EXPECT_EQ(chain.autoRunStages, (std::vector<std::pair<int, int>>{{9, 0}}));
    }
  }
}

// The drizzle step runs the drizzle over the solved frames; the chain goes on from its output.
TEST(ExpressModeUiTest, DrizzleStepCombinesTheFramesAndTheChainGoesOn) {
  ExpressModeSettings on;
  on.drizzle = true;
  Chain chain(on);
  chain.express->SendCommand(kStart);
  ASSERT_TRUE(chain.WaitFinished()) << chain.Log();
  const std::string output = chain.night + "_z";
  ExpectInOrder(chain.Log(), {"Applying drizzle...", "Drizzle: All images plate solved [OK]",
                              "Drizzle: All OK", "Skipping image evaluation...",
                              "Express mode finished", "Output located in '" + output + "'"});
  std::vector<std::string> written;
  for (const auto& e : fs::directory_iterator(output)) written.push_back(e.path().string());
  ASSERT_EQ(written.size(), 1u);
  EXPECT_TRUE(fs::path(written[0]).filename().string().starts_with("out_")) << written[0];
}

TEST(ExpressModeUiTest, CleanUpDeletesIntermediateFoldersAndOnlyASubsetInstancesOwnTile) {
  struct Case {
    const char* what;
    int autoRunMode;  // -1: interactive
    const char* folder;
    bool startingKept;
  };
  const Case cases[] = {{"interactive", -1, "night1", true},
                        {"automatic run mode 1", 1, "night1", true},
                        {"subset instance mode 101 on a user's folder", 101, "night1", true},
                        {"subset instance mode 101 on its tile", 101, "night1_c0x1", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpressModeSettings on;
    on.calibrate = on.shuffle = on.cleanUp = true;
    Chain chain(on, Frames::kPlateSolved, 0.0, c.folder);
    const auto lights = ReadFileBytes(fs::path(chain.night) / "img000.fits");
    if (c.autoRunMode > 0) chain.SetAutoRun(c.autoRunMode, false);
    chain.express->SendCommand(kStart);
    // Subset instances start at step 5: their images were calibrated already.
    const bool calibrated = c.autoRunMode == -1 || c.autoRunMode == 1;
    const std::string shuffled = calibrated ? chain.night + "_c" : chain.night;
    ASSERT_TRUE(chain.WaitFinished()) << chain.Log();
    EXPECT_TRUE(chain.Logged("Shuffling image timestamps..."));
    EXPECT_EQ(fs::exists(chain.night), c.startingKept);
    EXPECT_EQ(fs::exists(shuffled), calibrated ? false : c.startingKept);
    if (c.startingKept) {
      EXPECT_EQ(ReadFileBytes(fs::path(chain.night) / "img000.fits"), lights);
      EXPECT_TRUE(chain.Logged("Clean-up: Kept '" + chain.night + "': the folder the chain"))
          << chain.Log();
    }
    if (shuffled != chain.night || !c.startingKept) {
      EXPECT_TRUE(chain.Logged("Clean-up: Removed '" + shuffled + "'")) << chain.Log();
    }
    const std::string reported = shuffled + "_s";
    EXPECT_TRUE(fs::exists(reported));
    EXPECT_EQ(chain.Logged("Applying reduction..."), calibrated);
    if (c.autoRunMode > 0) {
      // The run goes on with the last folder's images and without the tracker.
      EXPECT_EQ(chain.Images().size(), 4u);
      EXPECT_EQ(chain.autoRunStages, (std::vector<std::pair<int, int>>{{9, 0}}));
    }
  }
}

TEST(ExpressModeUiTest, TheAutomaticRunContinuesWithTheTrackerWhenItRunsOne) {
  for (const bool tracker : {true, false}) {
    SCOPED_TRACE(tracker ? "tracker" : "no tracker");
    Chain chain({});
    chain.SetAutoRun(1, tracker);
    chain.express->RunStep(0);  // as the automatic run starts it, hidden
    ASSERT_TRUE(chain.WaitFinished()) << chain.Log();
    EXPECT_EQ(chain.Logged("Starting tracker..."), tracker);
    EXPECT_EQ(chain.autoRunStages, (std::vector<std::pair<int, int>>{{tracker ? 1 : 9, 0}}));
    EXPECT_EQ(chain.Images().size(), 4u);  // the set stays for the tracker
  }
}

// The evaluation settings with the default limits and the three abort switches as given,
// written at their offsets.
void WriteEvalSettings(const fs::path& data, bool allowAbort, bool abortPs, bool abortIs) {
  std::vector<unsigned char> b(4 + 120, 0);
  Put<std::int32_t>(b, 0, 0x20001);
  const double limits[] = {1.2, 1.8, 60.0, 25.0, 0.5, 1.1};  // the defaults
  for (int k = 0; k < 6; ++k) Put<double>(b, 4 + 8 * k, limits[k]);
  Put<std::uint8_t>(b, 4 + 49, allowAbort);
  Put<std::uint8_t>(b, 4 + 50, abortPs);
  Put<std::uint8_t>(b, 4 + 51, 1);
  Put<std::uint8_t>(b, 4 + 52, abortIs);
  Put<std::int32_t>(b, 4 + 56, 3);
  Put<double>(b, 4 + 64, 10.0);
  WriteFileBytes(data / "settings_eval_images.dat", b);
}

// The chain with the evaluation on, through a real evaluation of the star grid: it goes on or
// stops with the window back at "Start".
void RunEvaluationChain(Chain& chain, bool finished, const std::vector<std::string>& lines) {
  chain.express->SendCommand(kStart);
  if (finished) {
    ASSERT_TRUE(chain.WaitFinished()) << chain.Log();
  } else {
    ASSERT_TRUE(QTest::qWaitFor([&] { return chain.express->CurrentStep() == -1; }, 120000))
        << chain.Log();
    EXPECT_FALSE(chain.Logged("Express mode finished"));
    EXPECT_EQ(chain.express->GetDlgItemText(kStart), "Start");
  }
  ExpectInOrder(chain.Log(), lines);
}

TEST(ExpressModeUiTest, TheToleranceCheckStopsOnlyOnAFailedVerdictWhoseAbortIsAllowed) {
  struct Case {
    const char* what;
    double shift;  // pixels, of every frame after the first
    bool allowAbort, abortPs, abortIs;
    std::vector<std::string> lines;
    bool finished;
  };
  const std::vector<std::string> goesOn = {
      "Performing image evaluation...", "[FAILED] Dataset is outside tolerance.",
      "Continuing to next step...", "Skipping test target injection...", "Express mode finished"};
  const Case cases[] = {
      {"within tolerance",
       0.2,
       true,
       true,
       true,
       {"Performing image evaluation...", "Image [004]: N=[", "[--Median--]: N=[",
        "[  OK  ] Dataset is within tolerance.", "Express mode finished"},
       true},
      {"aborting not allowed", 2.0, false, true, true, goesOn, true},
      {"the failed verdict may not abort", 2.0, true, true, false, goesOn, true},
      {"the failed verdict aborts",
       2.0,
       true,
       false,
       true,
       {"[FAILED] Dataset is outside tolerance.", "Processing aborted due to evaluation result."},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpressModeSettings on;
    on.evalImages = true;
    Chain chain(on, Frames::kEvaluation, c.shift);
    WriteEvalSettings(chain.data.path(), c.allowAbort, c.abortPs, c.abortIs);
    RunEvaluationChain(chain, c.finished, c.lines);
    if (HasFatalFailure()) return;
    // The report's own verdict on the shift.
    const CEvalImagesReportDlg* report = chain.p.window.EvalImagesReport();
    ASSERT_NE(report, nullptr);
    ASSERT_EQ(report->Sets().size(), 6u);  // four images, the stack and the summary
    EXPECT_EQ(chain.p.main.evalVerdicts->shiftPassed, c.shift < 1.0);
    EXPECT_TRUE(chain.p.main.evalVerdicts->platePassed);
  }
}

TEST(ExpressModeUiTest, AnEvaluationWithoutAPlateSolutionStopsTheChain) {
  ExpressModeSettings on;
  on.evalImages = true;
  Chain chain(on, Frames::kUnsolved);
  chain.express->SendCommand(kStart);
  ASSERT_TRUE(QTest::qWaitFor([&] { return chain.express->CurrentStep() == -1; }, 60000));
  ExpectInOrder(chain.Log(), {"Performing image evaluation...", "Image evaluation aborted."});
  ASSERT_FALSE(chain.boxes.boxes().empty());
  EXPECT_EQ(chain.boxes.boxes().back().text,
            "HandleStepEvalImages: First image lacks WCS information [ERROR]");
  EXPECT_NE(chain.p.main.runMode, 19);
}

// Cancel while the evaluation measures: the chain waits for the run to report back, which the
// evaluation does at its next image.
TEST(ExpressModeUiTest, CancelTakesEffectWhenTheRunningOperationReportsBack) {
  ExpressModeSettings on;
  on.evalImages = true;
  Chain chain(on, Frames::kEvaluation, 0.2);
  chain.express->SendCommand(kStart);
  bool cancelled = false;
  // The evaluation's sets wait for this thread, so it is still measuring when Cancel is pressed.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        if (!chain.p.main.evalImages->Running()) return false;
        chain.express->SendCommand(kStart);  // reads "Cancel"
        cancelled = true;
        return true;
      },
      60000))
      << chain.Log();
  EXPECT_TRUE(chain.Logged("Aborting Express mode... please wait."));
  EXPECT_EQ(chain.express->GetDlgItemText(kStart), "Cancel");
  EXPECT_FALSE(chain.Logged("Express mode aborted"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return chain.express->CurrentStep() == -1; }, 60000))
      << chain.Log();
  EXPECT_TRUE(cancelled);
  ExpectInOrder(chain.Log(), {"Performing image evaluation...", "Eval: Processing aborted.",
                              "Evaluation complete.", "Express mode aborted"});
  EXPECT_FALSE(chain.Logged("Skipping test target injection..."));  // no step after it ran
  EXPECT_FALSE(chain.Logged("[--Median--]: N=["));
  EXPECT_EQ(chain.express->GetDlgItemText(kStart), "Start");
  EXPECT_FALSE(chain.p.main.IsAbortRequested());
  EXPECT_TRUE(QTest::qWaitFor([&] { return chain.Images().empty(); }, 60000));
}

// The debayer step runs the debayer with its stored settings, reloads its output folder and
// the chain goes on to its next step.
TEST(ExpressModeUiTest, DebayerRunsAndTheChainGoesOnWithItsOutput) {
  ExpressModeSettings on;
  on.debayer = true;
  Chain chain(on);
  ASSERT_TRUE(SaveDebayerSettings(false, {1, kSplitRgb, kSuperpixel}));
  chain.express->SendCommand(kStart);
  ASSERT_TRUE(chain.WaitFinished()) << chain.Log();
  const std::string output = chain.night + "_d";
  ExpectInOrder(chain.Log(),
                {"Applying debayer...", "Debayer: Using specified pattern [RGGB]",
                 "Debayer: Operation completed.", "LoadImages: 12 images identified [OK]",
                 "Continuing image subset...", "Skipping plate solve...", "Express mode finished",
                 "Output located in '" + output + "'"});
  EXPECT_EQ(std::distance(fs::directory_iterator(output), fs::directory_iterator()), 12);
  EXPECT_TRUE(fs::exists(output + "/img000_TG.fits"));
}

// A colour night through every step that makes a new set: debayer, drizzle, test targets and
// shuffle, each reloading its output; the image manager ends with the shuffled set.
TEST(ExpressModeUiTest, ColourMosaicsGoThroughDebayerDrizzleTestTargetsAndShuffle) {
  ExpressModeSettings on;
  on.debayer = on.drizzle = on.injectTestTargets = on.shuffle = true;
  Chain chain(on, Frames::kColourMosaics);
  ASSERT_TRUE(SaveDebayerSettings(false, {1, kSplitRgb, kSuperpixel}));
  ASSERT_TRUE(SaveImgDirSettings({kOutputAdjacent, false, true, ""}));  // the end's set loaded
  chain.express->SendCommand(kStart);
  ASSERT_TRUE(chain.WaitFinished()) << chain.Log();
  const std::string debayered = chain.night + "_d", drizzled = debayered + "_z",
                    injected = drizzled + "_t", shuffled = injected + "_s";
  ExpectInOrder(chain.Log(), {"Applying debayer...", "Debayer: Operation completed.",
                              "LoadImages: 33 images identified [OK]", "Applying drizzle...",
                              "Drizzle: All OK", "LoadImages: 3 images identified [OK]",
                              "Injecting test targets...", "TestTarget: Completed",
                              "Shuffling image timestamps...", "ShuffleImages: Completed",
                              "Express mode finished", "Output located in '" + shuffled + "'"});
  for (const char* filter : {"TR", "TG", "TB"})
    EXPECT_TRUE(fs::exists(drizzled + "/out_" + std::string(filter) + ".fit")) << filter;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return chain.Images().size() == 3 && !chain.p.window.ImageManager()->IsAdding(); },
      60000));
  const std::vector<std::string> images = chain.Images();
  for (const std::string& image : images)
    EXPECT_EQ(fs::path(image).parent_path(), fs::path(shuffled)) << image;
  // The drizzled frames, with their test targets, in the viewer.
  chain.p.main.interactive = true;
  chain.p.window.SendCommand(32806);  // View Images
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return chain.p.window.ImageViewer() && !chain.p.main.runThread.Busy(); }, 60000))
      << (chain.boxes.boxes().empty() ? chain.Log() : chain.boxes.boxes()[0].text);
  CImgViewerDlg* viewer = chain.p.window.ImageViewer();
  QCoreApplication::processEvents();
  SaveWindowShot(*viewer->GetWidget(), "express_colour_chain_drizzled_frame");
}

// The test-set steps run their runs; each reloads its output folder and the chain goes on.
TEST(ExpressModeUiTest, TestTargetsAndShuffleRunInTurnAndTheChainFinishes) {
  ExpressModeSettings on;
  on.injectTestTargets = on.shuffle = true;
  Chain chain(on);
  chain.express->SendCommand(kStart);
  ASSERT_TRUE(chain.WaitFinished()) << chain.Log();
  const std::string injected = chain.night + "_t", shuffled = injected + "_s";
  ExpectInOrder(chain.Log(), {"Injecting test targets...", "TestTarget: Completed",
                              "Shuffling image timestamps...", "ShuffleImages: Completed",
                              "Express mode finished", "Output located in '" + shuffled + "'"});
  for (const std::string& folder : {injected, shuffled})
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 4) << folder;
}

// A switched-on step that cannot run ends the chain with its reason; a command-line run then
// ends the program with exit code 1. No step waits for a report that cannot come.
TEST(ExpressModeUiTest, AStepThatCannotRunEndsTheChainWithItsReason) {
  struct Case {
    const char* what;
    bool ExpressModeSettings::*step;
    int autoRunMode;  // -1: interactive
    Frames frames;
    std::vector<std::string> lines;
    bool tracker = false;  // the automatic run tracks what the chain leaves
  };
  const Case cases[] = {
      {"drizzle of frames without a plate solution",
       &ExpressModeSettings::drizzle,
       -1,
       Frames::kUnsolved,
       {"Applying drizzle...", "Drizzle: None of the images have a plate solution.",
        "Express mode stopped: drizzle failed"}},
      {"test targets on frames without a plate solution in a command-line run",
       &ExpressModeSettings::injectTestTargets,
       1,
       Frames::kUnsolved,
       {"Injecting test targets...",
        "TestTarget: [failed] First image lacks WCS information; please plate solve it.",
        "Express mode stopped: test target injection failed"}},
      {"alignment without its settings",
       &ExpressModeSettings::align,
       -1,
       Frames::kPlateSolved,
       {"Performing alignment...", "Failed to load alignment settings",
        "Express mode stopped: alignment could not start"}},
      // The drizzle's one stack would be tracked alone and give no track.
      {"drizzle before the tracker of a command-line run",
       &ExpressModeSettings::drizzle,
       1,
       Frames::kPlateSolved,
       {"Applying drizzle...", "Drizzle: All OK",
        "Express mode stopped: the chain left 1 image(s) taken at 1 time(s); the tracker needs "
        "images taken at 4 or more times"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpressModeSettings on;
    on.*c.step = true;
    Chain chain(on, c.frames);
    if (c.autoRunMode > 0) chain.SetAutoRun(c.autoRunMode, c.tracker);
    chain.express->RunStep(0);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return chain.express->CurrentStep() == -1 && !chain.express->StepThreadBusy(); },
        60000))
        << chain.Log();
    ExpectInOrder(chain.Log(), c.lines);
    EXPECT_FALSE(chain.Logged("Express mode finished"));
    EXPECT_FALSE(chain.Logged("Starting tracker..."));
    EXPECT_EQ(chain.express->GetDlgItemText(kStart), "Start");
    EXPECT_EQ(chain.p.window.ExitCode(), c.autoRunMode > 0 ? 1 : 0);
    EXPECT_TRUE(chain.autoRunStages.empty());
  }
}

// The plate-solve step against our own service program over loopback (with the stand-in
// solver), and against a service that answers nothing: either way the chain goes on.
TEST(ExpressModeUiTest, PlateSolvingRunsInTheChainAndItsEndContinuesIt) {
  if (!RealSolveService::Built()) GTEST_SKIP() << "the service program is not built";
  for (const bool serviceSolves : {true, false}) {
    SCOPED_TRACE(serviceSolves ? "service solves" : "service answers 404");
    ExpressModeSettings on;
    on.plateSolve = true;
    Chain chain(on, Frames::kStars);
    ScriptedService silent;
    RealSolveService real(chain.dir.path() / "service");
    ASSERT_GT(real.port(), 0) << real.Log();
    const PlateSolveService service = serviceSolves ? real.Service() : silent.Service();
    PlateSolveState& state = chain.p.main.EnsurePlateSolveState();
    state.servicePassword = SessionPassword{"observer", "secret"};
    state.pass = PlateSolvePassAt(service, RealSolveService::QuickPolling(),
                                  {.folder = varnu::test::BinDir() + "/bin/000_misc"});
    const auto lights = FolderHashes(chain.night);
    chain.express->SendCommand(kStart);
    ASSERT_TRUE(chain.WaitFinished()) << chain.Log() << real.Log();
    if (state.runThread.joinable()) state.runThread.join();
    ExpectInOrder(chain.Log(),
                  {"Performing plate solve...",
                   serviceSolves ? "Plate solve completed OK" : "Error: Plate solving failed",
                   "Skipping alignment...", "Express mode finished"});
    // The lights stay as they were; the next steps work on the solved copies.
    EXPECT_EQ(FolderHashes(chain.night), lights);
    const std::string solvedFolder = serviceSolves ? chain.night + "_p" : chain.night;
    EXPECT_TRUE(chain.Logged("Output located in '" + solvedFolder + "'")) << chain.Log();
    FitsFile header;
    ASSERT_TRUE(header.Read(solvedFolder + "/img000.fits", false));
    EXPECT_EQ(header.Lookup("CTYPE1").has_value(), serviceSolves);
    EXPECT_FALSE(state.busy);
    EXPECT_TRUE(real.Stop());
  }
}

TEST(ExpressModeUiTest, SwitchesAreSavedAtOnceAndTheWindowOpensFromTheMenuAndF4) {
  ScopedDataDir data;
  Program p;
  CExpressModeDlg* express = p.window.OpenExpressMode(true);
  EXPECT_EQ(express->IsDlgButtonChecked(1208), 0);
  express->SendCommand(1208);  // Plate solve
  express->SendCommand(1383);  // Shuffle timestamps
  EXPECT_EQ(express->IsDlgButtonChecked(1208), 1);
  ExpressModeSettings stored;
  ASSERT_TRUE(LoadExpressModeSettings(stored));
  EXPECT_TRUE(stored.plateSolve && stored.shuffle);
  EXPECT_FALSE(stored.calibrate || stored.debayer);
  // The steps' settings windows open from their buttons.
  EXPECT_TRUE(express->GetDlgItem(1618)->IsWindowEnabled());
  express->SendCommand(1618);
  ASSERT_NE(p.window.ResizeImages(), nullptr);
  EXPECT_TRUE(p.window.ResizeImages()->IsWindowVisible());
  express->SendCommand(1413);  // debayer
  ASSERT_NE(p.window.Debayer(), nullptr);
  EXPECT_TRUE(p.window.Debayer()->IsWindowVisible());
  express->SendCommand(1568);  // test targets
  ASSERT_NE(p.window.TestTargetSettingsWindow(), nullptr);
  EXPECT_TRUE(p.window.TestTargetSettingsWindow()->IsWindowVisible());
  EXPECT_TRUE(express->GetDlgItem(1582)->IsWindowEnabled());  // shuffle, a modal window
  // The evaluation's window opens for its settings only: OK saves and closes, with no image
  // box and no run.
  express->SendCommand(1015);
  CEvalImagesDlg* evaluation = p.window.EvalImages();
  ASSERT_NE(evaluation, nullptr);
  EXPECT_TRUE(evaluation->IsWindowVisible());
  evaluation->SetDlgItemText(1330, "12.5");
  MessageBoxRecorder boxes;
  evaluation->SendCommand(1002);
  EXPECT_TRUE(boxes.boxes().empty());
  EXPECT_FALSE(evaluation->IsWindow());
  EXPECT_DOUBLE_EQ(LoadEvalImagesSettings().Target_SNR, 12.5);
  // Menu item and F4 show the one window.
  express->SendCommand(1041);
  EXPECT_FALSE(express->IsWindowVisible());
  p.window.SendCommand(32950);
  EXPECT_TRUE(express->IsWindowVisible());
  express->SendCommand(1041);
  p.window.SendCommand(33716);  // F4
  EXPECT_TRUE(express->IsWindowVisible());
  express->SendCommand(1041);
  p.window.AutoRun()->SendCommand(1413);  // the automatic run's "Settings..." of express mode
  EXPECT_TRUE(express->IsWindowVisible());
  EXPECT_EQ(p.window.ExpressMode(), express);
}

TEST(ExpressModeUiTest, StartWithoutImagesIsRefused) {
  ScopedDataDir data;
  MessageBoxRecorder boxes;
  Program p;
  CExpressModeDlg* express = p.window.OpenExpressMode(true);
  express->SendCommand(kStart);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "Please load one or more images to perform Express mode");
  EXPECT_EQ(boxes.boxes()[0].caption, "Error");
  EXPECT_EQ(express->GetDlgItemText(kStart), "Start");
  EXPECT_EQ(express->CurrentStep(), -1);
}

}  // namespace
