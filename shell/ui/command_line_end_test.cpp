// Every command-line mode as a night's script runs it on a server without a display: on folders
// it cannot work on and with command lines it cannot read, the program ends at once with a
// non-zero code and its reason on standard error.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shell/ui/program_process.h"
#include "tests/test_support.h"
#include "tracker/auto_run_settings.h"
#include "tracker/synthetic_fits_set.h"
#include "tracker/track_file.h"

namespace {

namespace fs = std::filesystem;
using namespace varnu::test;

// One run of the program and how it has to end. The args start with the mode and leave out the
// program's own path, so argc in the program is their count plus one. The name in what serves as
// the trace label when a check fails.
struct Case {
  std::string what;
  std::vector<std::string> args;
  int exitCode;
  // Matched together with the line break after it, so it must reach the end of its line, while
  // text before it on that line is allowed.
  std::string reason;  // a line of standard error
  bool autoRunSettings = false;
};

// Twelve 32 x 32 plate-solved frames written to folder.
void WriteFrames(const fs::path& folder, int width = 32) {
  fs::create_directories(folder);
  // Twelve frames, 32 pixels high and wide. The width alone can be replaced, which is how the
  // folder of two sizes gets its odd frame.
  FitsFramesLayout layout{12, 32};
  layout.width = width;
  WriteFitsFrames(folder.string(), std::vector<std::uint16_t>(12 * 32 * 32, 1200), layout);
}

// Folders no run can work on: nothing, files that are no images, frames of two sizes, and a
// frame whose data is cut short.
struct Nights {
  TempDir dir;
  // Members are built in the order they are declared: the folder paths need dir, and cutFrame
  // needs truncated, so these lines cannot be swapped.
  fs::path empty = dir.path() / "empty", notImages = dir.path() / "not_images",
           mixed = dir.path() / "mixed", truncated = dir.path() / "truncated";
  std::string cutFrame = (truncated / "img006.fits").string();
  // A track list moved away from the frames it was made from.
  std::string lonelyTrackFile = (dir.path() / "moved" / "track_list_all.trk").string();

  Nights() {
    fs::create_directories(empty);
    fs::create_directories(notImages);
    // Two names that look like images and one that does not, all with the same text inside, so
    // that an extension alone cannot make a folder workable.
    for (const char* name : {"img000.fits", "img001.fits", "notes.txt"})
      std::ofstream(notImages / name) << "not an image\n";
    WriteFrames(mixed);
    // The 40-pixel-wide set goes to a folder beside the others, and its frame 5 then replaces
    // frame 5 of the 32-pixel set. The name exists already in mixed, so without overwrite_existing
    // the copy would throw.
    WriteFrames(dir.path() / "wide", 40);
    fs::copy_file(dir.path() / "wide" / "img005.fits", mixed / "img005.fits",
                  fs::copy_options::overwrite_existing);
    WriteFrames(truncated);
    // The cut has to reach the pixels and not just the filling after them. 32 x 32 pixels of 16
    // bits take 2048 bytes, which FITS pads with 832 to a block of 2880; taking 1000 bytes off
    // such a block costs 168 bytes of image data.
    fs::resize_file(cutFrame, fs::file_size(cutFrame) - 1000);
    fs::create_directories(dir.path() / "moved");
    // A list that is readable in itself, with a frame size and one image name, but no img000.fits
    // is put into moved beside it. Loading therefore gets past the list and fails at the images.
    TrackFile list;
    list.firstFrameWidth = list.firstFrameHeight = 32;
    list.imageCount = 1;
    list.imageNames = {"img000.fits"};
    std::string error;
    // EXPECT and not ASSERT, because the ASSERT macros return from their function and cannot be
    // used in a constructor.
    EXPECT_TRUE(list.Save(lonelyTrackFile, error, list.tracks)) << error;
  }
};

// Each case in a process of its own, then every outcome checked.
void ExpectEachEnds(const std::vector<Case>& cases) {
  TempDir scratch;
  std::vector<HeadlessRun> runs;
  for (std::size_t k = 0; k < cases.size(); ++k) {
    // The index makes the folder's name unique, so settings saved for one case are not seen by
    // another.
    const fs::path data = scratch.path() / ("data" + std::to_string(k));
    fs::create_directories(data);
    if (cases[k].autoRunSettings) {
      // The settings are saved by this test process, so its own data folder is pointed at the
      // case's folder for the length of this block. The started program gets the same folder
      // through its HeadlessRun entry.
      ScopedEnv env("VARNU_DATA_DIR", data.c_str());
      AutoRunSettings s;
      // With calibration off and the tracker on, the automatic run has a job to start, and the
      // folder itself is what stops it.
      s.performExpressCalibration = false;
      s.runTracker = true;
      EXPECT_TRUE(SaveAutoRunSettings(s));
    }
    runs.push_back({cases[k].args, data});
  }
  const std::vector<HeadlessEnd> ends = RunHeadless(runs, scratch.path());
  for (std::size_t k = 0; k < cases.size(); ++k) {
    SCOPED_TRACE(cases[k].what);
    EXPECT_TRUE(ends[k].ended) << ends[k].errorOutput;
    // A run that did not end has no exit code or complete error output to compare, so the failure
    // above is the one reported and the next case follows.
    if (!ends[k].ended) continue;
    EXPECT_EQ(ends[k].exitCode, cases[k].exitCode) << ends[k].errorOutput;
    // Looks for the reason anywhere in the output, so other lines around it do no harm. The added
    // line break rejects a longer message: a reason ending in "x.trk'" does not match a line that
    // goes on with ": Unable to load images".
    EXPECT_NE(ends[k].errorOutput.find(cases[k].reason + "\n"), std::string::npos)
        << cases[k].reason << "\n"
        << ends[k].errorOutput;
  }
}

// Eleven folder modes on four folders, less the resize of mixed sizes, give 43 cases; nine more
// for the modes that take a file bring the total to 52.
TEST(CommandLineEndUiTest, EveryModeEndsOnAFolderItCannotWorkOn) {
  Nights n;
  const struct {
    std::string name;
    fs::path folder;
    // An empty viewReason or autoRunReason means that the mode gives the same reason as the
    // others. For the folder of two sizes all modes but the crossmatch therefore share one text.
    std::string reason, viewReason, autoRunReason;
  } folders[] = {
      {"empty", n.empty, "Error: Must have at least one image",
       "Error: Please provide at least one image to view",
       "CheckFileCount: 0 images identified; cannot proceed."},
      {"not images", n.notImages, "Error: One or more images have invalid dimensions.", "",
       "CheckFileCount: 0 images identified; cannot proceed."},
      {"two sizes", n.mixed, "Error: Images must all have the same dimensions", "", ""},
      {"a frame cut short", n.truncated, "Error: Failed to read '" + n.cutFrame + "'", "", ""},
  };
  std::vector<Case> cases;
  for (const auto& f : folders) {
    const std::string in = f.folder.string(), out = (n.dir.path() / "out").string();
    // Puts the mode in front of its arguments and fills in the folder's general reason when none
    // is given. Mode 1 alone takes its jobs from saved settings, so it alone asks for them.
    const auto add = [&](const std::string& mode, std::vector<std::string> args,
                         const std::string& reason = "") {
      args.insert(args.begin(), mode);
      cases.push_back({"mode " + mode + " on " + f.name, args, 1,
                       reason.empty() ? f.reason : reason, mode == "1"});
    };
    add("1", {in}, f.autoRunReason);
    // The argument counts here must fit the table in the next test, or the program would stop at
    // the count before it looks at the folder. Mode 7 has seven arguments; with the mode and the
    // program's path that makes the 9 expected there.
    add("7", {"1", "0", "0", "0", "0", in, out});
    // A resize takes frames of any size.
    if (f.folder != n.mixed)
      add("8", {"1", "32", "32", "0", "0", "0", "0", "1", "1", "1", in, out});
    add("9", {"1", "2", "0", "0", "0", in, out});
    add("10", {"2", "60", in, out});
    add("12", {"1", "0", "1", "0", in, out});
    add("15", {"1", "1", in, out});
    add("16", {"1", "1", "0", "0", "0", "0.5", in, out});
    // The view of known objects words the empty folder in its own way; for the other three folders
    // viewReason is empty and the general reason applies.
    add("18", {in, out + ".csv"}, f.viewReason);
    add("13", {"25.7", "100", "2", in, out + ".csv"});
    // The reason does not depend on what kind of folder it is, since none of the four holds a
    // track list. The one list that exists lies in moved, which is beside these folders and not
    // below them.
    add("11", {"0", in, in},
        "HandleCmdLine_Crossmatch: Error: No track list (track_list_all.trk) was found below [" +
            in + "].");
  }
  // From here on the folder stands where a file is expected, or the run stops before the frames
  // matter. The preview, for example, is given the cut frame but has to fail on the missing
  // display.
  const std::string in = n.truncated.string(), out = (n.dir.path() / "out").string();
  cases.push_back({"image preview",
                   {"3", n.cutFrame},
                   1,
                   "HandleCmdLine_ImgPreview: Error: The image preview needs a display; none was "
                   "found."});
  // The expected line ends right after the quoted path, which sets this failure apart from the
  // next one, where the list itself can be read and its images are missing.
  for (const char* mode : {"4", "5", "6"})
    cases.push_back({std::string("track-file job ") + mode + " on a folder",
                     {mode, in},
                     1,
                     "TrackFileJob::HandleCmdLine: Unable to load track file '" + in + "'"});
  for (const char* mode : {"4", "5", "6"})
    cases.push_back({std::string("track-file job ") + mode + " without its images",
                     {mode, n.lonelyTrackFile},
                     1,
                     "TrackFileJob::HandleCmdLine: Unable to load track file '" +
                         n.lonelyTrackFile +
                         "': Unable to load images specified in track file. Please ensure the "
                         "track file is in the same directory as the images from which it was "
                         "generated. Alternatively, you may first load the image files into the "
                         "Image Manager."});
  // Both lists are folders, and the reason names the first of them.
  cases.push_back({"object linker on folders for lists",
                   {"14", "20", "2", in, in, out + ".csv"},
                   1,
                   "HandleCmdLine_ObsLinker: Error: Unable to open [" + in + "]"});
  cases.push_back({"script that does not exist",
                   {"17", "1", in + "/run.lua", in},
                   1,
                   "HandleCmdLine_Lua_Script: Specified path to script file does not exist."});
  ExpectEachEnds(cases);
}

// Covers command lines that fail before there is any work: a wrong number of arguments, an unknown
// mode, a port that is no number, and scripts that Lua refuses.
TEST(CommandLineEndUiTest, EveryCommandLineThatCannotRunEndsWithWhatIsWrong) {
  const struct {
    int mode;
    const char* caption;
    // An alternateArgc of 0 means that the mode accepts one count only. Where there are two they
    // are neighbours, such as 9 and 10, so no wrong count lies between them.
    int argc, alternateArgc;  // the program's path included
  } modes[] = {
      {1, "HandleCmdLine", 3, 4},
      {101, "HandleCmdLine", 3, 4},
      {201, "HandleCmdLine", 3, 4},
      {2, "DoListen", 5, 0},
      {3, "HandleCmdLine_ImgPreview", 3, 0},
      {4, "TrackFileJob::HandleCmdLine", 3, 0},
      {5, "TrackFileJob::HandleCmdLine", 3, 0},
      {6, "TrackFileJob::HandleCmdLine", 3, 0},
      {7, "HandleCmdLine_Calibrate", 9, 0},
      {8, "HandleCmdLine_Resize", 14, 0},
      {9, "HandleCmdLine_Align", 9, 10},
      {10, "HandleCmdLine_Merge", 6, 0},
      {11, "HandleCmdLine_Crossmatch", 5, 0},
      {12, "HandleCmdLine_Debayer", 8, 0},
      {13, "HandleCmdLine_SOHO", 7, 0},
      {14, "HandleCmdLine_ObsLinker", 7, 0},
      {15, "HandleCmdLine_SourceExtract", 6, 0},
      {16, "HandleCmdLine_Drizzle", 10, 0},
      {17, "HandleCmdLine_Lua_Script", 5, 0},
      {18, "HandleCmdLine_ImgKnownObj", 4, 0},
  };
  std::vector<Case> cases;
  for (const auto& m : modes) {
    const int high = m.alternateArgc ? m.alternateArgc : m.argc;
    // One too few and one too many, just outside what is accepted: 8 and 11 for the align mode, 2
    // and 5 for mode 1.
    for (const int argc : {m.argc - 1, high + 1}) {
      std::vector<std::string> args = {std::to_string(m.mode)};
      // The program's path is part of argc but not of args, hence the minus one. For mode 7 with
      // argc 8 this gives "7" followed by six times "1"; for mode 1 with argc 2 the mode stands
      // alone.
      args.resize(static_cast<std::size_t>(argc - 1), "1");
      const std::string expected = m.alternateArgc
                                       ? "Expected either [" + std::to_string(m.argc) + "] or [" +
                                             std::to_string(m.alternateArgc) + "] arguments"
                                       : "Expected [" + std::to_string(m.argc) + "] arguments";
      cases.push_back({"mode " + std::to_string(m.mode) + " with argc " + std::to_string(argc),
                       args, 1,
                       std::string(m.caption) + ": Error: " + expected + "; [" +
                           std::to_string(argc) + "] were supplied."});
    }
  }
  // The empty mode is still one argument, so it has to be reported as "Mode []" and not as a
  // missing argument.
  for (const char* mode : {"99", "0", "abc", ""})
    cases.push_back({std::string("mode '") + mode + "'",
                     {mode},
                     1,
                     std::string("Error: Mode [") + mode + "] is not a known mode."});
  // Four strings and the program's path make the 5 that mode 2 expects, so the count passes and
  // the port is what gets refused.
  cases.push_back({"worker node on a port that is no number",
                   {"2", "1", "abc", "0"},
                   1,
                   "DoListen: Error: The port [abc] is not a number."});
  // Lua shortens a script path past 60 characters in its messages.
  ShortTempDir dir;
  const struct {
    const char* name;
    const char* text;
    std::string error;  // after the script's path
  } scripts[] = {
      {"syntax.lua", "x = = 1\n", ":1: unexpected symbol near '='"},
      {"runtime.lua", "local a = 1\nhost.nope()\n",
       ":2: attempt to call a nil value (field 'nope')"},
  };
  for (const auto& script : scripts) {
    const std::string path = (dir.path() / script.name).string();
    // The temporary stream closes at the end of the statement, so the script is complete on disk
    // before any process starts.
    std::ofstream(path) << script.text;
    // A script started in the background must still hand its error and exit code to the process
    // that was started.
    for (const char* background : {"0", "1"})
      cases.push_back({std::string(script.name) + " with background " + background,
                       {"17", background, path, dir.str()},
                       1,
                       "HandleCmdLine_Lua_Script: " + path + script.error});
  }
  ExpectEachEnds(cases);
}

// A script's empty variable: each path argument of each mode given as "" and as "/". The other
// folders are empty, so that no run works on the file system's root.
TEST(CommandLineEndUiTest, EveryPathArgumentThatIsEmptyOrTheRootEnds) {
  TempDir dir;
  // The folder e exists and is empty, so that a mode whose tested path is harmless stops for lack
  // of images. Nothing is created at out and csv.
  const std::string e = dir.str(), out = e + "/out", csv = e + "/out.csv";
  const std::string noImages = "Error: Must have at least one image";
  // Builds the reason of the modes that name the folder they could not add; the quotes are empty
  // because this text is used for the "" case.
  const auto noFolder = [](const char* caption) {
    return std::string(caption) + ": Unable to add the images of folder ''";
  };
  const std::string scriptMissing =
      "HandleCmdLine_Lua_Script: Specified path to script file does not exist.";
  const std::string noView = "Error: Please provide at least one image to view";
  const std::string noTrackList =
      "HandleCmdLine_Crossmatch: Error: No track list (track_list_all.trk) was found below [" + e +
      "].";
  // Where the same reason stands twice, another argument stops the run before the tested path
  // matters, as with an output folder behind an empty input. Some reasons end in a blank, because
  // the empty path would follow it, and one contains a CR LF of its own and so spans two lines.
  const struct {
    std::vector<std::string> args;  // "P": the path argument under test
    std::string empty, root;        // the reasons for "" and for "/"
  } rows[] = {
      {{"1", "P"},
       "HandleCmdLine: Error: The folder argument is empty.",
       "HandleCmdLine: Specified path is invalid"},
      {{"101", "P"},
       "HandleCmdLine: Error: The folder argument is empty.",
       "HandleCmdLine: Specified path is invalid"},
      {{"201", "P"},
       "HandleCmdLine: Error: The folder argument is empty.",
       "HandleCmdLine: Specified path is invalid"},
      {{"3", "P"},
       "HandleCmdLine_ImgPreview: Error: The image preview needs a display; none was found.",
       "HandleCmdLine_ImgPreview: Error: The image preview needs a display; none was found."},
      {{"4", "P"},
       "TrackFileJob::HandleCmdLine: Error: The track file argument is empty.",
       "TrackFileJob::HandleCmdLine: Error: The track file argument is empty."},
      {{"5", "P"},
       "TrackFileJob::HandleCmdLine: Error: The track file argument is empty.",
       "TrackFileJob::HandleCmdLine: Error: The track file argument is empty."},
      {{"6", "P"},
       "TrackFileJob::HandleCmdLine: Error: The track file argument is empty.",
       "TrackFileJob::HandleCmdLine: Error: The track file argument is empty."},
      {{"7", "1", "0", "0", "0", "0", "P", out}, noFolder("HandleCmdLine_Calibrate"), noImages},
      {{"7", "1", "0", "0", "0", "0", e, "P"}, noImages, noImages},
      {{"8", "1", "32", "32", "0", "0", "0", "0", "1", "1", "1", "P", out},
       noFolder("HandleCmdLine_Resize"),
       noImages},
      {{"8", "1", "32", "32", "0", "0", "0", "0", "1", "1", "1", e, "P"}, noImages, noImages},
      {{"9", "1", "2", "0", "0", "0", "P", out}, noFolder("HandleCmdLine_Align"), noImages},
      {{"9", "1", "2", "0", "0", "0", e, "P"}, noImages, noImages},
      {{"10", "2", "60", "P", out}, noFolder("HandleCmdLine_Merge"), noImages},
      {{"10", "2", "60", e, "P"}, noImages, noImages},
      // "/" as the first root would walk the whole file system.
      {{"11", "0", "P", e}, "Error: (1) Invalid search path:\r\n[/*.*]", ""},
      {{"11", "0", e, "P"}, noTrackList, noTrackList},
      {{"12", "1", "0", "1", "0", "P", out}, noFolder("HandleCmdLine_Debayer"), noImages},
      {{"12", "1", "0", "1", "0", e, "P"}, noImages, noImages},
      {{"13", "25.7", "100", "2", "P", csv},
       "HandleCmdLine_SOHO: No images could be added from ",
       noImages},
      {{"13", "25.7", "100", "2", e, "P"}, noImages, noImages},
      {{"14", "20", "2", "P", e, csv},
       "HandleCmdLine_ObsLinker: Error: Unable to open []",
       "HandleCmdLine_ObsLinker: Error: Unable to open [/]"},
      {{"14", "20", "2", e, "P", csv},
       "HandleCmdLine_ObsLinker: Error: Unable to open [" + e + "]",
       "HandleCmdLine_ObsLinker: Error: Unable to open [" + e + "]"},
      {{"14", "20", "2", e, e, "P"},
       "HandleCmdLine_ObsLinker: Error: Unable to open [" + e + "]",
       "HandleCmdLine_ObsLinker: Error: Unable to open [" + e + "]"},
      {{"15", "1", "1", "P", out}, noFolder("HandleCmdLine_SourceExtract"), noImages},
      {{"15", "1", "1", e, "P"}, noImages, noImages},
      {{"16", "1", "1", "0", "0", "0", "0.5", "P", out},
       noFolder("HandleCmdLine_Drizzle"),
       noImages},
      {{"16", "1", "1", "0", "0", "0", "0.5", e, "P"}, noImages, noImages},
      {{"17", "1", "P", e},
       scriptMissing,
       "HandleCmdLine_Lua_Script: Error: The script [/] is not a file."},
      {{"17", "1", e + "/run.lua", "P"},
       "HandleCmdLine_Lua_Script: Error: Unable to open []",
       scriptMissing},
      {{"18", "P", csv}, "HandleCmdLine_ImgKnownObj: No images could be added from ", noView},
      {{"18", e, "P"}, noView, noView},
  };
  std::vector<Case> cases;
  for (const auto& row : rows) {
    for (const std::string path : {"", "/"}) {
      const std::string& reason = path.empty() ? row.empty : row.root;
      // An empty reason leaves the case out, which the table uses for "/" as the first folder of
      // mode 11.
      if (reason.empty()) continue;
      std::vector<std::string> args = row.args;
      // Replaces whole arguments equal to "P", so a capital P inside a folder's name stays as it
      // is. Both values have to be std::string, since std::replace takes one type for the two.
      std::replace(args.begin(), args.end(), std::string("P"), path);
      std::string what = "mode";
      // The quotes keep an empty argument visible in the trace, as in mode '18' '' followed by the
      // csv path.
      for (const std::string& a : args) what += " '" + a + "'";
      cases.push_back({what, args, 1, reason});
    }
  }
  ExpectEachEnds(cases);
}

}  // namespace
