// Command-line modes 1, 101 and 201 run as a user would: the program itself on a folder of
// FITS files beside which earlier runs left their outputs.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "imagemodel/fits_test_files.h"
#include "review/express_mode_settings.h"
#include "shell/runs/solve_input_test_frames.h"
#include "shell/ui/program_process.h"
#include "tests/loopback_server.h"
#include "tests/test_support.h"
#include "tracker/auto_run_settings.h"

namespace {

namespace fs = std::filesystem;
using namespace varnu::test;

// Runs the program in modes 1, 101 and 201 on small generated folders and checks exit code, log,
// console output and the files left behind. AutoRunFolder gives each case a data folder and an
// input folder of its own; WriteImage makes flat frames that differ in their DATE-OBS minute.
// Saved settings or an override file have to be on disk before Run, because the program is a
// separate process and gets them from there. The input folder lies inside the temporary folder,
// since the program deals with folders beside it, such as obs_o and obs_s.
void WriteImage(const fs::path& path, int minute) {
  char date[32];
  // The number goes straight into the minutes, so it has to stay below 60; the tests here go up to
  // 13. The inner quotes belong to the FITS string value.
  std::snprintf(date, sizeof date, "'2024-03-01T20:%02d:00'", minute);
  std::vector<std::string> cards = {FitsCardText("BZERO", "32768"), FitsCardText("BSCALE", "1"),
                                    FitsCardText("DATE-OBS", date),
                                    FitsCardText("EXPTIME", "60.0")};
  std::vector<unsigned char> bytes = FitsHeaderBytes(ImageCards(16, 24, 16, cards));
  // Read with BZERO 32768, each sample is 1768, which makes a flat frame without stars.
  Append(bytes, FitsDataBytes(std::vector<std::int16_t>(24 * 16, -31000)));
  WriteFileBytes(path, bytes);
}

struct AutoRunFolder {
  ScopedDataDir data;
  TempDir dir;
  fs::path obs = dir.path() / "obs";
  platform::ProcessResult result;

  AutoRunFolder() { fs::create_directories(obs); }
  // The tile folder test depends on the folder's name, so this form sets it in place of the
  // default obs.
  explicit AutoRunFolder(const std::string& name) : obs(dir.path() / name) {
    fs::create_directories(obs);
  }
  void Images(int count) {
    // Numbering from 10 keeps two digits, so the order by name is also the order by time.
    for (int i = 0; i < count; ++i) WriteImage(obs / ("img" + std::to_string(10 + i) + ".fits"), i);
  }
  // The saved settings of a run without express calibration.
  void Settings(bool runTracker, int selection = 0) {
    // Fields not set here keep the defaults of AutoRunSettings. A failed save ends only this
    // method, with the failure recorded.
    AutoRunSettings s;
    s.performExpressCalibration = false;
    s.runTracker = runTracker;
    s.imageSelection = selection;
    ASSERT_TRUE(SaveAutoRunSettings(s));
  }
  void Run(const std::vector<std::string>& args) { result = RunVarnu(args); }
  std::string Log() const { return AutoRunLogText(data.path()); }
  bool Logged(const std::string& line) const { return Log().find(line) != std::string::npos; }
};

// Every key the override file must hold, a run without express calibration.
std::string OverrideText(bool runTracker) {
  // The choice needs its parentheses, since + binds tighter than the conditional operator.
  // CLOSE_ON_FINISH=TRUE goes with the log line about closing per user settings that a test looks
  // for.
  return std::string("PERFORM_EXPRESS_CALIBRATION=FALSE\nRUN_TRACKER=") +
         (runTracker ? "TRUE" : "FALSE") +
         "\nCLOSE_ON_FINISH=TRUE\nSENSITIVITY_LEVEL=50\nMAX_OBJECT_STREAK=4.0\n"
         "LIMIT_SPEED=FALSE\nSPEED_START=0.2\nSPEED_STOP=0.8\nLIMIT_PA=FALSE\nPA_START=220\n"
         "PA_STOP=340\nFORCE_GRANULARITY=FALSE\nGRANULARITY=67\nCROP_SEARCH=TRUE\n"
         "CROP_AMOUNT=60\nENABLE_MULTITHREADING=TRUE\nNUM_THREADS=3\nNUM_TRACKS_TO_VERIFY=300\n"
         "MIN_TRACK_CONFIDENCE=3\nIMAGE_CONTRAST_LEVEL=0\nIMAGE_INTENSITY_LEVEL=0\n";
}

TEST(AutoRunModeUiTest, APathThatIsNoFolderEndsWithCodeOne) {
  const struct {
    const char* name;
    bool makeFile;
    const char* line;
  } cases[] = {
      {"a file", true, "HandleCmdLine: Path must refer to a directory"},
      {"nothing", false, "HandleCmdLine: Specified path is invalid"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AutoRunFolder f;
    const fs::path target = f.dir.path() / "target.fits";
    if (c.makeFile) WriteImage(target, 0);
    // Settings are saved so that the path is the only reason to stop; BeginProcessing must then
    // not be reached.
    f.Settings(true);
    f.Run({"1", target.string()});
    EXPECT_EQ(f.result.exitCode, 1);
    EXPECT_TRUE(f.Logged(c.line)) << f.Log();
    EXPECT_NE(f.result.errorOutput.find(c.line), std::string::npos) << f.result.errorOutput;
    EXPECT_FALSE(f.Logged("BeginProcessing")) << f.Log();
  }
}

TEST(AutoRunModeUiTest, AQuotedFolderWithoutSettingsIsFilteredThenRefused) {
  AutoRunFolder f;
  f.Images(3);
  // The path has quotes around it and a doubled slash at its end, and the log has to show it
  // without them. Neither saved settings nor an override file exists, so the run gets through the
  // path handling and is then refused.
  f.Run({"1", "\"" + f.obs.string() + "//\""});
  EXPECT_EQ(f.result.exitCode, 1) << f.result.errorOutput;
  const std::string log = f.Log();
  EXPECT_NE(log.find("HandleCmdLine: Filtered path='" + f.obs.string() + "'"), std::string::npos)
      << log;
  EXPECT_NE(log.find("HandleCmdLine: Full path='" + f.obs.string() + "'"), std::string::npos);
  EXPECT_NE(log.find("LoadOverrideFile: Unable to load override file (may be unavailable)"),
            std::string::npos);
  EXPECT_NE(log.find("BeginProcessing: Please specify Auto Run settings.  Go to Settings -> Auto "
                     "Run"),
            std::string::npos)
      << log;
  // Without settings no folder beside the input may be removed, so the clean-up step must not have
  // begun.
  EXPECT_EQ(log.find("CleanEnvironment"), std::string::npos) << log;
  EXPECT_NE(f.result.errorOutput.find("Please specify Auto Run settings"), std::string::npos);
  // The copy of the log beside the input folder.
  const auto copy = ReadFileBytes(f.dir.path() / "log_varnu.txt");
  EXPECT_NE(std::string(copy.begin(), copy.end()).find("HandleCmdLine: Filtered path="),
            std::string::npos);
}

TEST(AutoRunModeUiTest, TooFewImagesForTheTrackerEndWithCodeOneAfterTheCleanUp) {
  AutoRunFolder f;
  // Ten is one below the minimum of 11. With the tracker on that ends the run;
  // AnOverrideFileRunsWithoutSavedSettings has the same ten with the tracker off and gets a
  // warning and code 0.
  f.Images(10);
  f.Settings(true);
  // Three neighbours whose names begin like the input folder's. obs_o looks like an earlier run's
  // output, with tracks and done.txt, and goes. obs_old is left alone, and obs_b, which holds a
  // user's file, is kept and logged as such.
  const fs::path output = f.dir.path() / "obs_o", old = f.dir.path() / "obs_old",
                 notes = f.dir.path() / "obs_b";
  fs::create_directories(output / "tracks");
  std::ofstream(output / "done.txt") << "Autorun complete.\r\n";
  fs::create_directories(old);
  std::ofstream(old / "keep.txt") << "kept";
  fs::create_directories(notes);
  std::ofstream(notes / "my_notes.txt") << "a user's";
  const auto before = ReadFileBytes(f.obs / "img10.fits");

  f.Run({"1", f.obs.string()});
  EXPECT_EQ(f.result.exitCode, 1) << f.result.errorOutput;
  const std::string line =
      "CheckFileCount: 10 image(s) identified; a minimum of 11 are needed to run the tracker";
  EXPECT_TRUE(f.Logged(line)) << f.Log();
  EXPECT_NE(f.result.errorOutput.find(line), std::string::npos);
  EXPECT_FALSE(f.Logged("PerformImageSelection")) << f.Log();
  EXPECT_FALSE(fs::exists(output));
  EXPECT_TRUE(f.Logged("CleanEnvironment: Removed '" + output.string() + "'")) << f.Log();
  EXPECT_TRUE(fs::exists(old / "keep.txt"));
  EXPECT_TRUE(fs::exists(notes / "my_notes.txt"));
  EXPECT_TRUE(f.Logged("CleanEnvironment: Kept '" + notes.string() + "'")) << f.Log();
  EXPECT_EQ(ReadFileBytes(f.obs / "img10.fits"), before);
}

TEST(AutoRunModeUiTest, FilesThatAreNoImagesAreNotIdentified) {
  AutoRunFolder f;
  for (int i = 0; i < 13; ++i)
    std::ofstream(f.obs / ("img" + std::to_string(10 + i) + ".fits")) << "not an image\n";
  // With the tracker off, fewer than 11 images would only bring a warning, so it is the count of 0
  // readable images that ends the run.
  f.Settings(false);
  f.Run({"1", f.obs.string()});
  EXPECT_EQ(f.result.exitCode, 1) << f.result.errorOutput;
  // Five of the thirteen are named, in the order of the set.
  const std::string lines[] = {
      "CheckFileCount: 0 images identified; cannot proceed.",
      "CheckFileCount: 13 file(s) could not be read as images: '" + f.obs.string() + "/img"};
  for (const std::string& line : lines) {
    EXPECT_TRUE(f.Logged(line)) << f.Log();
    EXPECT_NE(f.result.errorOutput.find(line), std::string::npos) << f.result.errorOutput;
  }
  // 13 files less the 5 named leaves 8.
  EXPECT_TRUE(f.Logged("' and 8 more")) << f.Log();
  EXPECT_FALSE(f.Logged("image(s) identified [OK]")) << f.Log();
  EXPECT_FALSE(f.Logged("PerformImageSelection")) << f.Log();
}

TEST(AutoRunModeUiTest, ElevenImagesWithoutAPlateSolutionStopBeforeTheTracker) {
  AutoRunFolder f;
  // Eleven is exactly the minimum, so the count passes and the run stops at a later condition:
  // WriteImage puts no plate solution in the header.
  f.Images(11);
  f.Settings(true);
  f.Run({"101", f.obs.string()});
  EXPECT_EQ(f.result.exitCode, 1) << f.result.errorOutput;
  EXPECT_TRUE(f.Logged("CheckFileCount: 11 image(s) identified [OK]")) << f.Log();
  EXPECT_TRUE(f.Logged("HandleTracker: First image lacks WCS information [ERROR]")) << f.Log();
  EXPECT_FALSE(f.Logged("HandleTracker: Proceeding to start tracker...")) << f.Log();
}

// The express chain's plate solve fails at a service that refuses every request: the run
// stops there with the stage and its reason on standard error, and no tracker runs.
TEST(AutoRunModeUiTest, AFailedPlateSolveEndsTheRunBeforeTheTracker) {
  AutoRunFolder f;
  WriteStarGridFrames(f.obs.string(), 11);
  Loopback<> service;
  // Post and Get both answer 503 whatever the path, so the solve fails whichever kind of request
  // comes first. The handlers are set before the server starts.
  service.server().Post(".*",
                        [](const httplib::Request&, httplib::Response& r) { r.status = 503; });
  service.server().Get(".*", [](const httplib::Request&, httplib::Response& r) { r.status = 503; });
  service.Start();
  // Sends the plate solve to the loopback server; the port in the expected message is this
  // server's.
  std::ofstream(f.data.path() / "service_hosts.txt")
      << "plate_solve_service=" << service.Url("") << "\n";
  AutoRunSettings run;
  run.performExpressCalibration = true;
  run.runTracker = true;
  ASSERT_TRUE(SaveAutoRunSettings(run));
  ExpressModeSettings express;
  express.plateSolve = true;
  ASSERT_TRUE(SaveExpressModeSettings(express));

  f.Run({"1", f.obs.string()});
  EXPECT_EQ(f.result.exitCode, 1) << f.result.errorOutput;
  const std::string reason =
      "Express mode stopped: plate solve failed. Reason: HTTP response '503' returned for "
      "'127.0.0.1:" +
      std::to_string(service.port()) + "' (response should be 200)";
  // The line break is part of the search, so nothing may follow the reason on its line.
  EXPECT_NE(f.result.errorOutput.find(reason + "\n"), std::string::npos) << f.result.errorOutput;
  EXPECT_TRUE(f.Logged(reason)) << f.Log();
  EXPECT_FALSE(f.Logged("HandleTracker")) << f.Log();
  EXPECT_EQ(f.result.output.find("Auto Run: stage 1 (tracker)"), std::string::npos)
      << f.result.output;
}

TEST(AutoRunModeUiTest, TheSelectionThinsTheQueuedImages) {
  const struct {
    int selection, images, kept;
  } cases[] = {
      {2, 12, 4},    // "Every 3rd": 0, 3, 6, 9
      {10, 8, 8},    // "First 11" of eight keeps them all
      {10, 14, 11},  // "First 11"
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.selection);
    AutoRunFolder f;
    f.Images(c.images);
    // The tracker is off, so even 4 kept images are enough for code 0.
    f.Settings(false, c.selection);
    f.Run({"1", f.obs.string()});
    EXPECT_EQ(f.result.exitCode, 0) << f.result.errorOutput;
    const std::string log = f.Log();
    const std::string first = "CheckFileCount: " + std::to_string(c.images) + " image(s)";
    const std::string second = "CheckFileCount: " + std::to_string(c.kept) + " image(s)";
    const auto applying = log.find("PerformImageSelection: Applying selection...");
    ASSERT_NE(applying, std::string::npos) << log;
    // A line that is absent gives npos, the largest value, so it fails this comparison as well.
    EXPECT_LT(log.find(first), applying) << log;
    // The search starts at the selection line because with 8 of 8 kept both counts read the same,
    // and from the start it would find the first one. The colon before the number keeps 4 from
    // matching 14.
    EXPECT_NE(log.find(second, applying), std::string::npos) << log;
    EXPECT_NE(log.find("HandleAutoRunFinished: Closing program per user settings"),
              std::string::npos)
        << log;
  }
}

TEST(AutoRunModeUiTest, AnOverrideFileRunsWithoutSavedSettings) {
  const struct {
    const char* name;
    bool asArgument;
  } cases[] = {{"beside the folder", false}, {"named on the command line", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AutoRunFolder f;
    f.Images(10);
    // override.txt beside the input folder is found without being named. The other file has a
    // different name and lies in the data folder, so the argument is what leads to it.
    const fs::path file =
        c.asArgument ? f.data.path() / "my-overrides.txt" : f.dir.path() / "override.txt";
    std::ofstream(file) << OverrideText(false);
    std::vector<std::string> args = {"1", f.obs.string()};
    if (c.asArgument) args.push_back("\"" + file.string() + "\"");
    f.Run(args);
    EXPECT_EQ(f.result.exitCode, 0) << f.result.errorOutput;
    const std::string log = f.Log();
    for (const char* line :
         {"BeginProcessing: LoadOverrideFile(...) [OK]",
          "CleanEnvironment: No adjacent directories to be removed",
          "CheckFileCount: 10 image(s) identified; a minimum of 11 are desired [warning]",
          "PerformImageSelection: Use all images [OK]",
          "HandleAutoRunFinished: Auto Run completed.",
          "HandleAutoRunFinished: Closing program per user settings"})
      EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    EXPECT_EQ(log.find("HandleTracker"), std::string::npos) << log;
    // One progress line a stage on the terminal.
    EXPECT_NE(f.result.output.find("Auto Run: stage 9 (finish)"), std::string::npos)
        << f.result.output;
    EXPECT_NE(f.result.output.find("Auto Run: stage 10 (completion)"), std::string::npos);
  }
}

// Every file of a folder with its bytes.
std::map<std::string, std::vector<unsigned char>> Contents(const fs::path& folder) {
  // Keys are paths relative to the folder, so equal maps mean that no file was added, removed or
  // changed. Empty folders leave no trace.
  std::map<std::string, std::vector<unsigned char>> files;
  std::error_code error;  // a folder that is gone has no files
  // The error-code forms report a failure without throwing: a folder that can't be opened gives
  // the end iterator and so an empty map.
  for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error))
    if (it->is_regular_file())
      files[it->path().lexically_relative(folder).string()] = ReadFileBytes(it->path());
  return files;
}

// A subset instance's chain with clean-up on: the shuffle writes the folder's images anew and
// the instance's own folder goes only when it is the resize tile folder the program made.
TEST(AutoRunModeUiTest, ASubsetInstanceRemovesOnlyItsOwnTileFolder) {
  // A name ending like _c0x1 marks a tile folder, but the name isn't enough: the last case has it
  // together with a user's file, and is kept.
  const struct {
    const char* mode;
    const char* folder;
    const char* usersFile;  // written into the folder; nullptr: the images only
    bool removed;
  } cases[] = {
      {"101", "obs", nullptr, false},          {"201", "obs", nullptr, false},
      {"101", "obs_c0x1", nullptr, true},      {"201", "obs_c1x0", nullptr, true},
      {"101", "obs_c0x1", "notes.txt", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + c.folder);
    AutoRunFolder f(c.folder);
    f.Images(11);
    if (c.usersFile) std::ofstream(f.obs / c.usersFile) << "the user's";
    AutoRunSettings s;
    s.performExpressCalibration = true;
    s.runTracker = false;
    ASSERT_TRUE(SaveAutoRunSettings(s));
    ExpressModeSettings express;
    express.shuffle = express.cleanUp = true;
    ASSERT_TRUE(SaveExpressModeSettings(express));
    const auto before = Contents(f.obs);
    f.Run({c.mode, f.obs.string()});
    EXPECT_EQ(f.result.exitCode, 0) << f.result.errorOutput << f.Log();
    EXPECT_TRUE(f.Logged("Shuffling image timestamps...")) << f.Log();
    // The shuffled copies are images only: notes.txt in the last case is not among them, so the
    // count stays 11.
    EXPECT_EQ(Contents(fs::path(f.obs.string() + "_s")).size(), 11u);
    if (c.removed) {
      EXPECT_FALSE(fs::exists(f.obs));
      EXPECT_TRUE(f.Logged("Clean-up: Removed '" + f.obs.string() + "'")) << f.Log();
    } else {
      EXPECT_EQ(Contents(f.obs), before);
      EXPECT_TRUE(f.Logged("Clean-up: Kept '" + f.obs.string() + "': ")) << f.Log();
      EXPECT_FALSE(f.Logged("Clean-up: Removed")) << f.Log();
    }
  }
}

}  // namespace
