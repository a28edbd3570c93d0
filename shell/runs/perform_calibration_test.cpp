/*
 * Runs whole calibrations through the main dialog on small FITS files and compares the saved
 * pixels, log lines, message boxes and folders with values worked out by hand or by numpy. A
 * CalibrationRun owns the folders, the dialog and a recording window; a test adds lights and
 * masters, fills in the settings, calls Run and looks at the results after the run has ended. The
 * last part uses sets too large to hold whole, which are streamed, and checks that they give the
 * same files and stop cleanly on an abort or an unreadable frame.
 */
#include "improc/perform_calibration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <sstream>

#include "compute/compute_device.h"
#include "compute/compute_options.h"
#include "imagemodel/img_frame.h"
#include "improc/calibration_stream.h"
#include "improc/calibration_test_files.h"
#include "improc/pseudo_flat_settings.h"
#include "shell/skyloom_dlg.h"
#include "tests/python_oracle.h"
#include "tests/scoped_affinity.h"
#include "tracker/recording_main_window.h"
#include "tracker/synthetic_fits_set.h"

namespace {

namespace fs = std::filesystem;
using caltest::FitsSpec;
using caltest::Light;
using caltest::ReadPixels;
using caltest::WriteFits;
using varnu::test::MessageBoxRecorder;
using varnu::test::ReadFileBytes;
using varnu::test::ScopedAffinity;
using varnu::test::ScopedDataDir;
using varnu::test::TempDir;

// Asks for an abort once the status line shows the given text.
class AbortingWindow : public RecordingMainWindow {
 public:
  using RecordingMainWindow::RecordingMainWindow;
  // The test for an empty text is needed because starts_with("") is true of every status and would
  // abort each run at once. It also keeps the main pointer untouched until a test asks for an
  // abort.
  void RunStatusChanged() override {
    if (!abortAt.empty() && main->GetRunProgress().status.starts_with(abortAt))
      main->abortRequested = true;
  }
  CSkyloomDlg* main = nullptr;
  std::string abortAt;
};

// A main dialog over a folder of lights and one of masters, run in mode 11 as the calibration
// window would start it.
struct CalibrationRun {
  // The member order matters, since destruction runs backwards: the window goes before the dialog
  // it refers to, the dialog before the image set it points to, and the two folders last.
  ScopedDataDir data;
  TempDir dir;
  MessageBoxRecorder boxes;
  FakeImageSet set;
  CSkyloomDlg main;
  AbortingWindow window{main};
  std::string lights = dir.str() + "/lights", masters = dir.str() + "/masters";

  // The two subfolders are the only entries of the temporary directory at the start; the failure
  // test counts on this to find stray output.
  CalibrationRun() {
    fs::create_directories(lights);
    fs::create_directories(masters);
    main.imageSet = &set;
    window.main = &main;
  }
  // Writes the file and registers it in the set under the same size. Lights keep the order in
  // which they are added, and the tests index runFrames by it.
  void AddLight(const std::string& name, const FitsSpec& spec) {
    set.entries.push_back({WriteFits(lights + "/" + name, spec), spec.width, spec.height, 0, 60});
  }
  std::string Master(const std::string& name, const FitsSpec& spec) {
    return WriteFits(masters + "/" + name, spec);
  }
  // The settings reach the run through the saved copy alone, so they have to be stored before
  // StartProcessing. The wait comes last because the tests read frames, files and log lines right
  // after this call. A failed ASSERT_TRUE leaves only this function, and the test goes on without
  // a run.
  void Run(const CalibrationSettings& settings, int flags = 1) {
    ASSERT_TRUE(SaveCalibrationSettings(false, settings));
    main.calibrationMode = flags;
    main.runMode = 11;
    main.StartProcessing(true);
    window.WaitForRunEnd();
  }
  // Taken from the first frame, as the run sets it; empty when the run has left no frames, as
  // after a failure.
  std::string OutputFolder() const {
    return main.runFrames.empty() ? std::string() : main.runFrames[0]->outputFolder;
  }
  std::vector<std::uint16_t> Output(const std::string& name) const {
    return ReadPixels(OutputFolder() + "/" + name);
  }
  // Compares whole lines, so the expected text must include any number and path in it.
  bool Logged(const std::string& text) const {
    const auto& lines = window.logLines;
    return std::find(lines.begin(), lines.end(), text) != lines.end();
  }
  // Matches the beginning alone, because the frame count and the folder follow it.
  bool SaveLogged() const {
    return std::ranges::any_of(window.logLines,
                               [](const std::string& l) { return l.starts_with("Save complete"); });
  }
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& b : boxes.boxes()) texts.push_back(b.text);
    return texts;
  }
};

// An empty vector counts as a mismatch; all_of alone would be true for it, and an output without
// pixels would pass.
bool AllEqual(const std::vector<std::uint16_t>& pixels, std::uint16_t value) {
  return !pixels.empty() &&
         std::all_of(pixels.begin(), pixels.end(), [&](std::uint16_t v) { return v == value; });
}

// A frame of one value with its exposure in the header, so that 30 becomes EXPTIME=30.000000.
// Further cards, such as a filter, follow it.
FitsSpec Master(double value, double exposure, const std::vector<std::string>& more = {}) {
  FitsSpec s;
  s.value = value;
  s.cards = {"EXPTIME=" + std::to_string(exposure)};
  s.cards.insert(s.cards.end(), more.begin(), more.end());
  return s;
}

TEST(PerformCalibration, OffsetImageAndPedestalFollowTheMastersAndTheFrameBackground) {
  // The expected value is light minus offset plus pedestal. A dark of 200 at 30 s is doubled for
  // the light, 1000 - 400 = 600, while one of 0 s has no ratio to scale by and is taken as it is,
  // 1000 - 200 = 800. An offset of 950 leaves 50 and gets the pedestal 100, giving 150; an offset
  // of 900 leaves 100 and gets none.
  struct Case {
    const char* name;
    double dark, darkExposure;  // dark < 0: none
    double bias;                // bias < 0: none
    bool scaleDark, addPedestal;
    double pedestal;
    std::uint16_t expected;
    const char* pedestalLine;
  } cases[] = {
      // A float bias of 300.6 becomes 301 in the offset image: 1000 - 301.
      {"bias only", -1, 0, 300.6, false, false, 0, 699, "Pedestal (offset)=[0] ADU"},
      {"dark of 0 s unscaled", 200, 0, -1, true, false, 0, 800, "Pedestal (offset)=[0] ADU"},
      {"dark of 30 s doubled", 200, 30, -1, true, false, 0, 600, "Pedestal (offset)=[0] ADU"},
      {"offset 950 of 1000 takes pedestal 100", 950, 60, -1, false, false, 0, 150,
       "Pedestal not defined; setting pedestal=[100] ADU"},
      {"a given pedestal of 1 stays", 950, 60, -1, false, true, 1, 51, "Pedestal (offset)=[1] ADU"},
      {"offset 900 keeps no pedestal", 900, 60, -1, false, false, 0, 100,
       "Pedestal (offset)=[0] ADU"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CalibrationRun run;
    run.AddLight("a.fit", Light(1000));
    run.AddLight("b.fit", Light(1000));
    CalibrationSettings s;
    if (c.dark >= 0) {
      s.darkMode = 1;
      s.darkPath = run.Master("dark.fit", Master(c.dark, c.darkExposure));
    }
    if (c.bias >= 0) {
      FitsSpec bias = Master(c.bias, 0);
      // Stored as floating point, since an integer file could not hold the 300.6 whose rounding
      // this case is about.
      bias.real = true;
      s.biasMode = 1;
      s.biasPath = run.Master("bias.fit", bias);
    }
    s.scaleDark = c.scaleDark;
    s.addPedestal = c.addPedestal;
    s.pedestal = c.pedestal;
    run.Run(s);
    EXPECT_TRUE(run.Logged(c.pedestalLine));
    for (const char* name : {"a.fit", "b.fit"}) EXPECT_TRUE(AllEqual(run.Output(name), c.expected));
    // The second frame is inspected, which shows that the flags are set beyond the first one.
    const ImgFrame& frame = *run.main.runFrames[1];
    EXPECT_TRUE(frame.calstatWanted);
    EXPECT_EQ(frame.biasApplied, c.bias >= 0);
    EXPECT_EQ(frame.darkApplied, c.dark >= 0);
    EXPECT_FALSE(frame.flatApplied);
  }
}

TEST(PerformCalibration, NothingSelectedSavesTheFramesUnchanged) {
  CalibrationRun run;
  run.AddLight("a.fit", Light(1234));
  run.window.abortAt.clear();
  run.Run(CalibrationSettings{});
  EXPECT_TRUE(AllEqual(run.Output("a.fit"), 1234));
  EXPECT_TRUE(run.Logged("Save complete: 1 calibrated frame(s) in '" + run.lights + "_c'."));
  // With no master applied there is nothing for a calibration status to record, unlike in the
  // cases above, where the flag is set.
  EXPECT_FALSE(run.main.runFrames[0]->calstatWanted);
}

TEST(PerformCalibration, FlatsDivideByTheirMeanExceptWhereTheyAreZero) {
  CalibrationRun run;
  run.AddLight("r.fit", Light(1000, "R"));
  run.AddLight("v.fit", Light(1000, "V"));
  FitsSpec flatR = Master(2000, 10, {"FILTER='R'"});
  // Pixels are given one by one here so that a single one, column 5 of row 5 in a frame 20 wide,
  // can be zero.
  flatR.pixels.assign(20 * 15, 2000);
  flatR.pixels[5 * 20 + 5] = 0;
  run.Master("flat_r.fit", flatR);
  run.Master("flat_v.fit", Master(500, 10, {"FILTER='V'"}));
  CalibrationSettings s;
  // In mode 2 the path is a folder, and each light gets the flat whose FILTER card matches its
  // own; in mode 1 it names one file.
  s.flatMode = 2;
  s.flatPath = run.masters;
  run.Run(s);
  EXPECT_TRUE(run.Logged("Flat=[R]->[" + run.masters + "/flat_r.fit]"));
  EXPECT_TRUE(run.Logged("Flat=[V]->[" + run.masters + "/flat_v.fit]"));
  const std::vector<std::uint16_t> r = run.Output("r.fit");
  ASSERT_EQ(r.size(), 300u);
  // The R flat's mean is 2000 x 299 / 300; its zero pixel leaves the light undivided.
  const float mean = static_cast<float>(2000.0 * 299 / 300);
  EXPECT_EQ(r[5 * 20 + 5], 1000);
  // 1000 / 2000 * 1993.33 is 996.67, and the cast cuts it to 996: results are truncated, not
  // rounded. A uniform flat such as the V one equals its own mean and changes nothing.
  EXPECT_EQ(r[0], static_cast<std::uint16_t>(1000.0f / 2000.0f * mean));
  EXPECT_TRUE(AllEqual(run.Output("v.fit"), 1000));
  EXPECT_TRUE(run.main.runFrames[0]->flatApplied);
}

TEST(PerformCalibration, FailuresReportTheirReasonAndWriteNothing) {
  // Each case changes fresh settings, and adds masters where it needs them, just before the run.
  // The lights are 20 by 15 pixels, so a width of 21 or 10 or a height of 16 is enough for a
  // mismatch.
  struct Case {
    const char* name;
    std::function<void(CalibrationRun&, CalibrationSettings&)> set;
    std::string log;  // a progress-log line, or empty
    std::string box;  // an "Info" box, or empty
  } cases[] = {
      {"missing bias",
       [](CalibrationRun& r, CalibrationSettings& s) {
         s.biasMode = 1;
         s.biasPath = r.masters + "/none.fit";
       },
       "", "Unable to load bias frame; please verify calibration settings"},
      {"no dark of the light's size",
       [](CalibrationRun& r, CalibrationSettings& s) {
         // This dark is the only one in the folder, so the search by size comes back empty. In the
         // next case the same kind of mismatch is found in a file named directly, and the message
         // differs.
         FitsSpec d = Master(100, 60);
         d.width = 21;
         r.Master("d.fit", d);
         s.darkMode = 2;
         s.darkPath = r.masters;
       },
       "Unable to find suitable dark frame in specified directory; please verify calibration "
       "settings",
       ""},
      {"dark file of another size",
       [](CalibrationRun& r, CalibrationSettings& s) {
         FitsSpec d = Master(100, 60);
         d.height = 16;
         s.darkMode = 1;
         s.darkPath = r.Master("d.fit", d);
       },
       "Error: Dark frame does not match light frame dimensions", ""},
      {"flat file of another size",
       [](CalibrationRun& r, CalibrationSettings& s) {
         FitsSpec f = Master(100, 60);
         f.width = 10;
         s.flatMode = 1;
         s.flatPath = r.Master("f.fit", f);
       },
       "Error: Flat frame does not match light frame dimensions",
       "Unable to load flat frame; please verify calibration settings"},
      {"no flat of the light's filter",
       [](CalibrationRun& r, CalibrationSettings& s) {
         r.Master("f.fit", Master(100, 60, {"FILTER='V'"}));
         s.flatMode = 2;
         s.flatPath = r.masters;
       },
       "Error: Unable to find a flat frame having filter=[R]",
       "Unable to find matching flat frames in specified directory; please verify calibration "
       "settings"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CalibrationRun run;
    run.AddLight("a.fit", Light(1000, "R"));
    const auto before = ReadFileBytes(run.lights + "/a.fit");
    CalibrationSettings s;
    c.set(run, s);
    run.Run(s);
    if (!c.log.empty()) {
      EXPECT_TRUE(run.Logged(c.log));
    }
    // The general box closes every failure; a box with the particular reason, where there is one,
    // comes before it.
    std::vector<std::string> boxes = {"Error returned from PerformCalibration(...)"};
    if (!c.box.empty()) boxes.insert(boxes.begin(), c.box);
    EXPECT_EQ(run.BoxTexts(), boxes);
    EXPECT_TRUE(run.main.runAborted);
    EXPECT_TRUE(run.main.runFrames.empty());
    EXPECT_FALSE(fs::exists(run.lights + "_c"));
    EXPECT_EQ(ReadFileBytes(run.lights + "/a.fit"), before);
    // Still just the lights and masters folders: no output or temporary folder was left next to
    // them.
    EXPECT_EQ(std::distance(fs::directory_iterator(run.dir.path()), fs::directory_iterator()), 2);
  }
}

// A light named like a master: neither the masters' folder nor the lights' own folder may take
// the results.
TEST(PerformCalibration, NoOutputFolderMayReplaceALightOrAMaster) {
  // Every result would be called a.fit, the name of both the light and the dark, so writing into
  // either folder would overwrite an input. The masters' folder is tried with both values of the
  // flags.
  struct Case {
    bool intoMasters;
    int flags;
  } cases[] = {{true, 1}, {false, 1}, {true, 2}};
  for (auto [intoMasters, flags] : cases) {
    SCOPED_TRACE((intoMasters ? "masters, flags " : "lights, flags ") + std::to_string(flags));
    CalibrationRun run;
    run.AddLight("a.fit", Light(1000));
    run.Master("a.fit", Master(100, 60));
    // Read before the run, so that the comparison below shows a changed or replaced file even if
    // its name and size are the same.
    const auto inputs = {ReadFileBytes(run.masters + "/a.fit"),
                         ReadFileBytes(run.lights + "/a.fit")};
    CalibrationSettings s;
    s.darkMode = 2;
    s.darkPath = run.masters;
    CalibrateRequest& r = run.main.calibrateRequest;
    r.calibrate = true;
    r.firstMasterKind = 2;
    r.firstMasterPath = run.masters;
    r.outputFolder = intoMasters ? run.masters : run.lights;
    run.Run(s, flags);
    // The text of the box is checked for the masters' folder alone; for the lights' folder it is
    // enough that the run aborts, saves nothing and leaves both files as they were.
    if (intoMasters) {
      EXPECT_EQ(run.BoxTexts(), std::vector<std::string>{"Output folder holds calibration frames; "
                                                         "please choose another output folder"});
    }
    EXPECT_EQ(std::vector(inputs), (std::vector{ReadFileBytes(run.masters + "/a.fit"),
                                                ReadFileBytes(run.lights + "/a.fit")}));
    EXPECT_FALSE(run.SaveLogged());
    EXPECT_TRUE(run.main.runAborted);
  }
}

TEST(PerformCalibration, AnAbortWhileApplyingLeavesTheRestUncalibratedAndSavesNothing) {
  CalibrationRun run;
  for (const char* name : {"a.fit", "b.fit", "c.fit"}) run.AddLight(name, Light(1000));
  CalibrationSettings s;
  s.darkMode = 1;
  s.darkPath = run.Master("dark.fit", Master(200, 60));
  // The status first shows this text while the first frame is being worked on, so the request
  // arrives in the middle of the set.
  run.window.abortAt = "Applying Image Calibration";
  run.Run(s);
  ASSERT_EQ(run.main.runFrames.size(), 3u);
  // The frame in progress is finished, 1000 - 200 = 800, and the abort is noticed before the next
  // one, so no frame is left partly calibrated.
  EXPECT_TRUE(AllEqual(
      {run.main.runFrames[0]->pixels().begin(), run.main.runFrames[0]->pixels().end()}, 800));
  for (int i : {1, 2})
    EXPECT_TRUE(AllEqual(
        {run.main.runFrames[i]->pixels().begin(), run.main.runFrames[i]->pixels().end()}, 1000));
  EXPECT_TRUE(run.Logged("Saving result..."));  // the calibration itself still succeeded
  EXPECT_FALSE(run.SaveLogged());
  EXPECT_FALSE(fs::exists(run.lights + "_c"));
  EXPECT_TRUE(run.main.runAborted);
  EXPECT_NE(run.main.GetRunProgress().status, "Processing complete.");
}

TEST(PerformCalibration, PseudoFlatTrimsHalfTheWindowAndTurnsNormalisationOff) {
  CalibrationRun run;
  FitsSpec light = Light(1000);
  light.width = 100;
  light.height = 80;
  run.AddLight("a.fit", light);
  run.AddLight("b.fit", light);
  CalibrationSettings s;
  // Normalisation is asked for as well on purpose: the check at the end shows that the pseudo flat
  // overrides it.
  s.pseudoFlat = true;
  s.normalise = true;
  run.Run(s);
  const std::vector<std::uint16_t> out = run.Output("a.fit");
  // 20 pixels go from each edge: 100 - 40 = 60 and 80 - 40 = 40. A level light divided by its own
  // level background and brought back to the median stays at 1000.
  EXPECT_EQ(out.size(), 60u * 40u);
  EXPECT_TRUE(AllEqual(out, 1000));
  FitsFile header;
  // The saved header has to give the trimmed size too, or readers of the file would misplace the
  // rows. The other frame is used here, so both outputs are covered.
  ASSERT_TRUE(header.Read(run.OutputFolder() + "/b.fit", false));
  std::int32_t w = 0, h = 0;
  EXPECT_TRUE(header.GetInt("NAXIS1", w) && header.GetInt("NAXIS2", h));
  EXPECT_EQ(w, 60);
  EXPECT_EQ(h, 40);
  // Normalisation would have sampled every frame's background.
  EXPECT_EQ(run.main.runFrames[1]->cachedBackground, 0.0);
}

// A dark-subtracted gradient divided by its own smoothed background comes out level, near the
// median of the frames before calibration.
TEST(PerformCalibration, PseudoFlatLevelsAGradientAtTheSetsMedian) {
  CalibrationRun run;
  FitsSpec light = Light(0);
  light.width = 100;
  light.height = 80;
  // Rows are the outer loop because pixels are stored row by row. The ramp runs from 1000 to 1990
  // along each row, with a median near 1495.
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 100; ++x) light.pixels.push_back(1000 + 10 * x);
  run.AddLight("a.fit", light);
  CalibrationSettings s;
  s.pseudoFlat = true;
  s.darkMode = 1;
  FitsSpec dark = Master(200, 60);
  dark.width = 100;
  dark.height = 80;
  s.darkPath = run.Master("dark.fit", dark);
  run.Run(s);
  const std::vector<std::uint16_t> out = run.Output("a.fit");
  ASSERT_EQ(out.size(), 60u * 40u);
  const auto [low, high] = std::minmax_element(out.begin(), out.end());
  // The light spans 800 to 1790 after the dark; the order statistic sits a little below it.
  EXPECT_GE(*low, 1470);
  EXPECT_LE(*high, 1650);
  // Columns 20 to 79 remain after trimming, and over them the untouched ramp would differ by 590.
  // At most 60 is left once it has been divided by the background.
  EXPECT_LE(*high - *low, 60);
}

TEST(PerformCalibration, TheRequestsProcessorFlagForcesTheCpu) {
  for (bool cpuOnly : {false, true}) {
    CalibrationRun run;
    // The stored setting is put to 0 first, so that the request's flag alone can make the
    // difference between the two rounds.
    ASSERT_TRUE(WriteCpuOnlySetting(0));
    run.AddLight("a.fit", Light(1000));
    CalibrateRequest& r = run.main.calibrateRequest;
    r.calibrate = true;
    r.cpuOnly = cpuOnly;
    r.firstMasterKind = 1;
    r.firstMasterPath = run.Master("dark.fit", Master(200, 60));
    // The saved settings name no master; the 800 expected below can come only from the dark of 200
    // in the request.
    run.Run(CalibrationSettings{});
    ASSERT_TRUE(run.main.runDevice);
    EXPECT_EQ(run.main.runDevice->CpuMode(), cpuOnly);  // else the OpenCL device (PoCL)
    EXPECT_TRUE(AllEqual(run.Output("a.fit"), 800));
  }
}

// Bias, scaled dark, calibrated flat, scale and pedestal on random frames against numpy.
TEST(PerformCalibration, PixelArithmeticMatchesNumpy) {
  CalibrationRun run;
  // A fixed seed makes the frames repeatable. All of them draw from this one generator, so adding
  // or moving a call to the lambda changes every later frame.
  std::mt19937 random(7);
  auto frame = [&](int low, int spread, std::vector<std::string> cards) {
    FitsSpec s;
    s.cards = std::move(cards);
    // 300 values fill the default 20 by 15 frame, each from low up to low + spread - 1.
    for (int i = 0; i < 300; ++i) s.pixels.push_back(low + static_cast<int>(random() % spread));
    return s;
  };
  for (const char* name : {"a.fit", "b.fit"})
    run.AddLight(name, frame(2500, 3000, {"EXPTIME=60.0"}));
  CalibrationSettings s;
  s.biasMode = 1;
  s.biasPath = run.Master("bias.fit", frame(100, 50, {}));
  s.darkMode = 1;
  s.darkPath = run.Master("dark.fit", frame(150, 200, {"EXPTIME=30.0"}));
  s.flatMode = 1;
  FitsSpec flat = frame(4000, 2000, {"EXPTIME=10.0"});
  // After bias and dark this pixel falls below zero and is clipped to 0, which tests that the
  // calibrated flat, not the raw one, decides where the division is left out.
  flat.pixels[17] = 0;
  s.flatPath = run.Master("flat.fit", flat);
  s.subtractBiasFromDark = s.scaleDark = s.calibrateFlat = true;
  s.applyScaling = true;
  s.scalingFactor = 1.5;
  s.addPedestal = true;
  s.pedestal = 20;
  run.Run(s);
  // The script repeats the arithmetic: with bias 120 and dark 200 at 30 s, the offset for 60 s is
  // 80 * 2 + 120 = 280, and a flat pixel of 5000 at 10 s becomes 5000 - 120 - 26.67, rounded to
  // 4853. A light pixel of 4000 whose flat is at the mean level ends as 3720 * 1.5 + 20 = 5600.
  // Masters are rounded by adding 0.5, lights are truncated, and the steps in f32 have to stay
  // single precision for the values to match exactly.
  const auto out = varnu::test::PythonOutput(
      "import numpy as np\nfrom astropy.io import fits", R"(
import sys
f32 = np.float32
get = lambda p: fits.getdata(p).astype(np.float64)
b, d, fl = get(sys.argv[1]), get(sys.argv[2]), get(sys.argv[3])
o = np.floor(np.clip((d - b) * 2.0 + b + 0.5, 0, 65535)).astype(np.uint16)
fp = np.floor(np.clip(fl - b - (d - b) * (10.0 / 30.0) + 0.5, 0, 65535)).astype(np.uint16)
level = f32(fp.astype(np.float64).mean())
for p in sys.argv[4:]:
    v = get(p).astype(f32) - o.astype(f32) * f32(1.0)
    v = np.where(fp > 0, v / np.maximum(fp, 1).astype(f32) * level, v).astype(f32)
    r = np.clip(v * f32(1.5) + f32(20.0), 0, 65535).astype(np.uint16)
    print(" ".join(str(x) for x in r.ravel()))
)",
      {s.biasPath, s.darkPath, s.flatPath, run.lights + "/a.fit", run.lights + "/b.fit"});
  if (!out) GTEST_SKIP() << "numpy or astropy missing";
  std::istringstream lines(*out);
  for (const char* name : {"a.fit", "b.fit"}) {
    std::string line;
    // The script prints one line per light in the order of its arguments, so this loop must name
    // the files in that same order.
    std::getline(lines, line);
    std::istringstream values(line);
    std::vector<std::uint16_t> expected;
    for (int v; values >> v;) expected.push_back(static_cast<std::uint16_t>(v));
    EXPECT_EQ(run.Output(name), expected) << name;
  }
}

// ---- sets larger than kWholeSetBytes, which stream through a slot per worker ----

constexpr int kBigSide = 2048;

// A frame of 16-bit pixels takes 2048 * 2048 * 2 bytes, or 8 MiB. The division rounds down and the
// extra frame takes the set over the limit, even when the limit is an exact multiple: 80 MiB would
// give 10 + 1 = 11.
int StreamedFrameCount() {
  return static_cast<int>(kWholeSetBytes / (std::uint64_t{kBigSide} * kBigSide * 2)) + 1;
}

// Each frame its own pattern, so that a slot still holding an earlier frame shows.
FitsSpec BigFrame(int seed, int low, int spread, std::vector<std::string> cards) {
  FitsSpec s;
  s.width = s.height = kBigSide;
  s.cards = std::move(cards);
  s.pixels.resize(std::size_t{kBigSide} * kBigSide);
  // The value depends on the pixel index and the seed and on no generator state, so two runs that
  // build the same frame separately get equal files.
  for (std::size_t i = 0; i < s.pixels.size(); ++i)
    s.pixels[i] = low + static_cast<int>((i * 2654435761u + seed * 40503u) >> 7) % spread;
  return s;
}

FitsSpec BigLight(int i) {
  // Even frames are R and odd ones V, so the filter changes from one frame to the next and the
  // first two frames already use both flats.
  return BigFrame(i, 2500, 3000,
                  {"EXPTIME=60.0", "DATE-OBS='2024-03-01T20:00:00'",
                   std::string("FILTER='") + (i % 2 ? "V" : "R") + "'"});
}

std::string BigName(int i) {
  return "f" + std::to_string(i) + ".fit";
}

// Bias, a dark of half the exposure scaled, calibrated flats by filter (one with a zero pixel),
// scale and pedestal.
CalibrationSettings BigMasters(CalibrationRun& run) {
  CalibrationSettings s;
  s.biasMode = 1;
  s.biasPath = run.Master("bias.fit", BigFrame(1, 100, 50, {}));
  s.darkMode = 1;
  s.darkPath = run.Master("dark.fit", BigFrame(2, 150, 200, {"EXPTIME=30.0"}));
  // The flats get a folder of their own because the search by filter goes through the whole
  // folder, and the bias and dark written above have no FILTER card.
  fs::create_directories(run.masters + "/flats");
  FitsSpec flatR = BigFrame(3, 4000, 2000, {"EXPTIME=10.0", "FILTER='R'"});
  flatR.pixels[17] = 0;
  WriteFits(run.masters + "/flats/r.fit", flatR);
  WriteFits(run.masters + "/flats/v.fit", BigFrame(4, 9000, 3000, {"EXPTIME=10.0", "FILTER='V'"}));
  s.flatMode = 2;
  s.flatPath = run.masters + "/flats";
  s.subtractBiasFromDark = s.scaleDark = s.calibrateFlat = true;
  s.applyScaling = true;
  s.scalingFactor = 1.5;
  s.addPedestal = true;
  s.pedestal = 20;
  return s;
}

std::size_t OutputCount(const CalibrationRun& run) {
  const std::string folder = run.lights + "_c";
  // A missing folder is counted as no output; directory_iterator would throw on it.
  if (!fs::exists(folder)) return 0;
  return static_cast<std::size_t>(
      std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// Two workers share the slots, so that each takes several frames in turn; every file of the
// stream equals the one a run holding its frames whole writes of the same frame.
TEST(PerformCalibration, AStreamedSetSavesWhatAWholeSetRunSaves) {
  // A named object, as the limit holds only while it lives; a temporary would end before the runs
  // start.
  const ScopedAffinity two(2);
  CalibrationRun streamed, whole;
  const int count = StreamedFrameCount();
  for (int i = 0; i < count; ++i) {
    const FitsSpec light = BigLight(i);
    streamed.AddLight(BigName(i), light);
    // Two frames are well below the limit, so this run holds them whole and serves as the
    // reference for the first two streamed files.
    if (i < 2) whole.AddLight(BigName(i), light);
  }
  // The runs go one after the other, and each Run saves its own settings just before it starts, so
  // neither picks up the other's masters.
  streamed.Run(BigMasters(streamed));
  whole.Run(BigMasters(whole));
  ASSERT_TRUE(streamed.main.runDevice);
  // Fewer frames on the device than lights in the set proves that slots were reused; without this
  // check the test could pass on a run that never streamed.
  EXPECT_LT(streamed.main.runDevice->FrameCount(), count);
  EXPECT_EQ(whole.main.runDevice->FrameCount(), 2);
  EXPECT_TRUE(streamed.Logged("Save complete: " + std::to_string(count) +
                              " calibrated frame(s) in '" + streamed.lights + "_c'."));
  EXPECT_EQ(OutputCount(streamed), static_cast<std::size_t>(count));
  // Whole files are compared, header included, so a card taken over from another frame in the slot
  // would show as well as wrong pixels.
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(ReadFileBytes(streamed.lights + "_c/" + BigName(i)),
              ReadFileBytes(whole.lights + "_c/" + BigName(i)))
        << i;
  EXPECT_FALSE(streamed.main.runAborted);
}

TEST(PerformCalibration, AnAbortWhileStreamingEndsTheRunBeforeEveryFrameIsSaved) {
  const ScopedAffinity two(2);
  CalibrationRun run;
  const int count = StreamedFrameCount();
  FitsSpec light = Light(1000);
  light.width = light.height = kBigSide;
  for (int i = 0; i < count; ++i) run.AddLight(BigName(i), light);
  CalibrationSettings s;
  FitsSpec dark = Master(200, 60);
  dark.width = dark.height = kBigSide;
  s.darkMode = 1;
  s.darkPath = run.Master("dark.fit", dark);
  // A streamed run saves frames while others are still being calibrated, so unlike the abort of a
  // whole set this one may leave some files behind. The test asks only for fewer than all of them.
  run.window.abortAt = "Applying Image Calibration";
  run.Run(s);
  EXPECT_LT(OutputCount(run), static_cast<std::size_t>(count));
  EXPECT_FALSE(run.SaveLogged());
  EXPECT_TRUE(run.main.runAborted);
  EXPECT_NE(run.main.GetRunProgress().status, "Processing complete.");
}

// A frame that cannot load ends the run before the first frame is saved.
TEST(PerformCalibration, AStreamedSetWithAnUnreadableFrameWritesNothing) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> spoil;
    const char* box;  // %s: the frame's path
  } cases[] = {
      {"cut short",
       [](const std::string& path) { fs::resize_file(path, fs::file_size(path) - 2880); },
       "Failed to read '%s'"},
      {"64-bit integers",
       [](const std::string& path) {
         std::vector<unsigned char> bytes = ReadFileBytes(path);
         const std::string card = varnu::test::FitsCardText("BITPIX", "64");
         // Header cards are 80 characters each and BITPIX is the second, so it starts at byte 80.
         // The replacement has the same length and leaves the rest of the file in place.
         std::copy(card.begin(), card.end(), bytes.begin() + 80);
         varnu::test::WriteFileBytes(path, bytes);
       },
       "Unsupported bit per pixel\r\nImage must be 8, 16, 32, or 64 bit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CalibrationRun run;
    const int count = StreamedFrameCount();
    FitsSpec light = Light(1000);
    light.width = light.height = kBigSide;
    for (int i = 0; i < count; ++i) run.AddLight(BigName(i), light);
    // The last frame is the spoilt one: a run that met the problem only on reaching it would
    // already have saved the frames before it.
    const std::string spoilt = run.lights + "/" + BigName(count - 1);
    c.spoil(spoilt);
    CalibrationSettings s;
    s.applyScaling = true;
    s.scalingFactor = 2.0;
    run.Run(s);
    std::string box = c.box;
    // One message names the file and the other has no placeholder, so the path is put in only
    // where one is found.
    if (const auto at = box.find("%s"); at != std::string::npos) box.replace(at, 2, spoilt);
    // The reading error is the only box here; the general one about PerformCalibration does not
    // follow it as it does in the failures of a whole set.
    EXPECT_EQ(run.BoxTexts(), std::vector<std::string>{box});
    EXPECT_TRUE(run.main.runAborted);
    EXPECT_FALSE(fs::exists(run.lights + "_c"));
  }
}

}  // namespace
