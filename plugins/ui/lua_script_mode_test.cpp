// Command-line mode 17 runs as a user would: the program itself, a script and a folder of FITS
// files.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "astrometry/test_star_field.h"
#include "improc/calibration_test_files.h"
#include "orbits/find_orb_config.h"
#include "shell/ui/program_process.h"
#include "tests/loopback_server.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;

// Owns what one run of the program needs: a data folder, a work folder, the image folder and the
// script path. images and script are built from dir, so dir has to stay declared before them. Both
// folders live as long as the struct, so the log and the output files can still be read after the
// program has ended.
struct ScriptRun {
  varnu::test::ScopedDataDir data;
  varnu::test::TempDir dir;
  std::string images = dir.str() + "/images";
  std::string script = dir.str() + "/s.lua";

  // solved: each frame carries a plate solution in its header.
  explicit ScriptRun(int frames = 3, bool solved = false) {
    // Made even when frames is 0: the alignment test asks for no frames and writes its own star
    // fields into this folder.
    fs::create_directories(images);
    // Counting starts at 1 because n goes into the file name, the pixel level and the minute. The
    // minute is pasted after "20:0", so the times are well formed only up to nine frames.
    for (int n = 1; n <= frames; ++n) {
      caltest::FitsSpec s;
      s.width = 64;
      s.height = 48;
      // Frame 1 starts from 1001, and the term added below runs from -11 to 11. At pixel 0 it is 0
      // - 11, so that pixel holds 990, the value by which the image steps test recognises an
      // untouched input.
      s.pixels.assign(64 * 48, 1000.0 + n);
      // A little sky noise, the same on every frame, so that targets have a level to rise over.
      for (std::size_t i = 0; i < s.pixels.size(); ++i) s.pixels[i] += (i * 7919 % 23) - 11.0;
      // Neighbouring frames start one minute apart. The merge cases depend on that gap, and the
      // shuffle case tells the frames apart by their minute.
      s.cards = {"EXPTIME=30.0", "DATE-OBS='2024-03-01T20:0" + std::to_string(n) + ":00.000'"};
      // The reference pixel (32.5, 24.5) is the middle of a 64 by 48 frame, as FITS counts pixel
      // centres from 1. The scale is 0.0005 degrees, or 1.8 arcseconds, a pixel.
      if (solved)
        s.cards.insert(s.cards.end(), {"CTYPE1='RA---TAN'", "CTYPE2='DEC--TAN'", "CRVAL1=150.0",
                                       "CRVAL2=20.0", "CRPIX1=32.5", "CRPIX2=24.5", "CD1_1=-0.0005",
                                       "CD1_2=0.0", "CD2_1=0.0", "CD2_2=0.0005"});
      // f1, f2, f3 sort by name in the order of their times, so the tests can take files[0] of a
      // sorted folder as the first exposure.
      caltest::WriteFits(images + "/f" + std::to_string(n) + ".fit", s);
    }
  }
  // Replaces any earlier script. The stream is a temporary, so it is flushed and closed at the end
  // of the statement, before the program is started to read the file.
  void Script(const std::string& code) { std::ofstream(script) << code; }
};

TEST(LuaScriptModeUiTest, ScriptLoadsTheFolderAndRunsTheTracker) {
  ScriptRun r;
  // The count is asked for before the load and must already be 3, so it does not wait for loaded
  // frames. The tracker starts inside the load's callback, and the exit stands in the innermost
  // one, so neither step is cut off.
  r.Script(R"(
    host.log('count ' .. host.images.get_count())
    host.images.load(function(ok, text)
      host.log('load ' .. tostring(ok) .. ' ' .. text)
      host.tracker.synthetic(function(ok2, text2)
        host.log('tracker ' .. tostring(ok2) .. ' ' .. text2)
        host.exit()
      end)
    end)
  )");
  // The path in double quotes loses them, as a shell would leave them.
  const auto result = RunVarnu({"17", "1", "\"" + r.script + "\"", r.images}, 600000);
  EXPECT_EQ(result.exitCode, 0) << result.errorOutput;
  const std::string log = AutoRunLogText(r.data.path());
  // at carries the position of the last match into the next search, so the lines must appear in
  // the log in this order, not merely somewhere.
  std::size_t at = 0;
  // The last entry stops after the word, so the tracker may report success or failure here; what
  // counts is that it called back.
  for (const char* line : {"count 3", "load true Success", "tracker "}) {
    at = log.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << log;
  }
}

TEST(LuaScriptModeUiTest, ScriptWithoutExitEndsWhenItsWorkIsDone) {
  ScriptRun r;
  // No host.exit here. An exit code of 0 together with the line from the callback shows that the
  // program waited for the pending load and then ended by itself.
  r.Script("host.images.load(function(ok, text) host.log('done ' .. text) end)");
  const auto result = RunVarnu({"17", "1", r.script, r.images}, 120000);
  EXPECT_EQ(result.exitCode, 0) << result.errorOutput;
  EXPECT_NE(AutoRunLogText(r.data.path()).find("done Success"), std::string::npos);
}

// The filter's toast form runs on a worker of its own: the program ends only after it.
TEST(LuaScriptModeUiTest, AScriptEndsOnlyAfterItsToastWorker) {
  ScriptRun r;
  // The callback is nil, so the script has nothing to wait with and reaches its end while the
  // worker may still be busy.
  r.Script(
      "host.images.larson_sekanina(nil, {PluginName = 'P', PluginID = 1, "
      "val_rotational_shift = 10})");
  const auto result = RunVarnu({"17", "1", r.script, r.images}, 120000);
  EXPECT_EQ(result.exitCode, 0) << result.errorOutput;
  // An exit code alone would not tell how the process ended; this rules out death by a signal, as
  // could happen if the program were torn down under a running worker.
  EXPECT_EQ(result.termSignal, 0);
  // No step of the script opens the viewer, so this refusal is the expected outcome. Finding it in
  // the log proves that the worker got as far as reporting.
  EXPECT_NE(AutoRunLogText(r.data.path()).find("Image Viewer must be open"), std::string::npos)
      << result.errorOutput;
}

TEST(LuaScriptModeUiTest, FailuresEndWithTheirReason) {
  struct Case {
    std::vector<std::string> args;
    const char* script;
    std::string line;
  };
  // Shared by all the cases, with only the script rewritten between them. Each case looks for a
  // different line, so a line left by an earlier run cannot satisfy a later case.
  ScriptRun r(1);
  // The argument count in the first message includes the program itself: three strings are passed
  // here, which makes four of the five expected. The last case rests on scripts having no io
  // table, so that indexing it raises a Lua error before any file is opened.
  const Case cases[] = {
      {{"17", "1", r.script}, "", "Error: Expected [5] arguments; [4] were supplied."},
      {{"17", "1", r.dir.str() + "/missing.lua", r.images},
       "",
       "Specified path to script file does not exist."},
      {{"17", "1", r.script, r.images}, "error('broken script')", "broken script"},
      {{"17", "1", r.script, r.images},
       "local f = io.open('/etc/passwd')",
       "attempt to index a nil value (global 'io')"},
  };
  for (const Case& c : cases) {
    r.Script(c.script);
    const auto result = RunVarnu(c.args, 120000);
    EXPECT_NE(result.exitCode, 0) << c.line;
    // The reason may come out on the error output or in the log. The expression gives 0 when the
    // error output has it and otherwise the result of searching the log, so it equals npos only
    // when neither has the line.
    EXPECT_NE(result.errorOutput.find(c.line) == std::string::npos
                  ? AutoRunLogText(r.data.path()).find(c.line)
                  : 0,
              std::string::npos)
        << c.line << "\n"
        << result.errorOutput;
  }
}

// The value of a header card of a FITS file, as it stands between "= " and a comment.
std::string CardValue(const fs::path& file, const std::string& key) {
  const auto bytes = varnu::test::ReadFileBytes(file);
  const std::string text(bytes.begin(), bytes.end());
  // A FITS header is a run of 80-byte cards without line breaks, so the walk goes card by card
  // from the start of the file. The bound keeps a short last piece from being read as a card.
  for (std::size_t at = 0; at + 80 <= text.size(); at += 80) {
    const std::string card = text.substr(at, 80);
    // The key is compared as a prefix. The equals sign must be the ninth character, which marks a
    // card that has a value, and the value starts at the eleventh. Thirty characters are enough
    // for a quoted time such as '2024-03-01T20:01:00.000', which takes 25.
    if (card.rfind(key, 0) == 0 && card.size() > 10 && card[8] == '=') return card.substr(10, 30);
    // What follows END is padding and pixel data, where a chance match would be meaningless.
    if (card.rfind("END ", 0) == 0) break;
  }
  // A missing key gives an empty string, so a caller's search in it finds nothing and its
  // expectation fails.
  return {};
}

// Returns the sorted entries of a folder. They are not filtered by extension, so the counts in the
// tests also notice stray files.
std::vector<fs::path> FitsIn(const fs::path& dir) {
  std::vector<fs::path> files;
  // A folder that was never created counts as empty instead of making the iterator throw; the
  // drizzle case needs this if its failed step creates no folder.
  if (fs::is_directory(dir))
    for (const auto& e : fs::directory_iterator(dir)) files.push_back(e.path());
  // directory_iterator promises no order, while the callers index the result as first, second and
  // third frame.
  std::sort(files.begin(), files.end());
  return files;
}

// Every step runs its engine on the loaded frames and calls back with the engine's result; the
// frames it changed are written by a save into the step's chosen folder.
TEST(LuaScriptModeUiTest, ImageStepsRunTheirEnginesOnTheLoadedFrames) {
  struct Case {
    const char* name;
    std::string step;  // Lua: calls the step with callback cb and OUT as its folder
    // False also for steps that write their own files, such as resize and debayer: their checks
    // find the output without a save.
    bool save;         // the frames are saved afterwards
    bool solved;       // the frames carry plate solutions
    const char* line;
    // Runs after the program has ended. An ASSERT inside it leaves only this function, so the
    // remaining cases still run.
    std::function<void(const fs::path& out, const std::string& log)> check;
  };
  // The two merges take both sides of the time limit. The frames span two minutes, so a limit of
  // 1000 seconds joins all three into one file, while a limit of 0 joins none and leaves three.
  const Case cases[] = {
      {"calibrate",
       "host.images.calibrate(cb, {Apply_Pedestal_ADU = true, Pedestal_Amount_ADU = 100, "
       "Override_Output_Dir = true, Path_Output_Dir = OUT})",
       true, false, "step true Calibration completed.",
       [](const fs::path& out, const std::string&) {
         const auto files = FitsIn(out);
         // Has to be fatal, since the next line indexes files[0].
         ASSERT_EQ(files.size(), 3u);
         const auto pixels = caltest::ReadPixels(files[0].string());
         ASSERT_EQ(pixels.size(), 64u * 48u);
         // 1001 - 11 + 100 at pixel 0.
         EXPECT_EQ(pixels[0], 1090);
       }},
      {"resize",
       "host.images.resize(function(ok, text, folders) host.log('folders ' .. #folders .. ' ' "
       ".. tostring(folders[1] == OUT)) cb(ok, text) end, {Bin_Amount = 2, "
       "Override_Output_Dir = true, Path_Output_Dir = OUT})",
       false, false, "step true Resize completed.",
       [](const fs::path& out, const std::string& log) {
         // The resize callback gets a third argument, the table of output folders. The script logs
         // its length and whether its first entry equals OUT, so "folders 1 true" means exactly
         // the chosen folder.
         EXPECT_NE(log.find("folders 1 true"), std::string::npos) << log;
         const auto files = FitsIn(out);
         ASSERT_EQ(files.size(), 3u);
         // Binning by 2 halves both sides: 64 by 48 becomes 32 by 24, which is 768 pixels.
         EXPECT_EQ(caltest::ReadPixels(files[0].string()).size(), 32u * 24u);
       }},
      {"shuffle", "host.images.shuffle(cb, {Override_Output_Dir = true, Path_Output_Dir = OUT})",
       true, false, "step true Shuffle completed.",
       [](const fs::path& out, const std::string&) {
         const auto files = FitsIn(out);
         ASSERT_EQ(files.size(), 3u);
         // Of three frames only the last two can change places.
         EXPECT_NE(CardValue(files[0], "DATE-OBS").find("20:01"), std::string::npos);
         // The files keep their order by name while the times inside them trade places, so the
         // second file now carries the third minute.
         EXPECT_NE(CardValue(files[1], "DATE-OBS").find("20:03"), std::string::npos);
         EXPECT_NE(CardValue(files[2], "DATE-OBS").find("20:02"), std::string::npos);
       }},
      {"inject_targets",
       "host.images.inject_targets(cb, {Num_Tgts_X = 1, Num_Tgts_Y = 1, Target_SNR = 50, "
       "Motion_Type = 1, Pixels_X = 4, Pixels_Y = 0, Unit_Pixels_FWHM = true, Target_FWHM = 3, "
       "Override_Output_Dir = true, Path_Output_Dir = OUT})",
       true, true, "step true Target injection completed.",
       [](const fs::path& out, const std::string&) {
         const auto files = FitsIn(out);
         ASSERT_EQ(files.size(), 3u);
         const auto pixels = caltest::ReadPixels(files[0].string());
         ASSERT_FALSE(pixels.empty());
         // Without a target the brightest pixel of frame 1 is 1001 + 11 = 1012, so a value above
         // 1100 can only come from the injection.
         EXPECT_GT(*std::max_element(pixels.begin(), pixels.end()), 1100);
       }},
      {"merge of all",
       "host.images.merge(cb, {MaxDeltaTimeInSec = 1000, Override_Output_Dir = true, "
       "Path_Output_Dir = OUT})",
       true, false, "step true Merge completed.",
       [](const fs::path& out, const std::string&) { EXPECT_EQ(FitsIn(out).size(), 1u); }},
      {"merge of none",
       "host.images.merge(cb, {MaxDeltaTimeInSec = 0, Override_Output_Dir = true, "
       "Path_Output_Dir = OUT})",
       true, false, "step true Merge completed.",
       [](const fs::path& out, const std::string&) { EXPECT_EQ(FitsIn(out).size(), 3u); }},
      {"debayer",
       "host.images.debayer(cb, {Pattern = 1, Output = 0, Mode = 1, Override_Output_Dir = true, "
       "Path_Output_Dir = OUT})",
       false, false, "step true Debayer completed.",
       [](const fs::path& out, const std::string&) { EXPECT_EQ(FitsIn(out).size(), 3u); }},
      {"evaluate without plate solutions",
       "host.images.evaluate(function(ok, text, t) host.log('shift ' .. "
       "tostring(t.passed_image_shift)) cb(ok, text) end)",
       false, false, "step false Evaluate images failed",
       [](const fs::path&, const std::string& log) {
         // The step fails, yet its callback still gets the result table. A missing field would be
         // logged as "shift nil", so this asks for a real false.
         EXPECT_NE(log.find("shift false"), std::string::npos) << log;
       }},
      {"drizzle without plate solutions",
       "host.images.drizzle(cb, {Override_Output_Dir = true, Path_Output_Dir = OUT})", false, false,
       "step false Drizzle images failed",
       [](const fs::path& out, const std::string&) { EXPECT_TRUE(FitsIn(out).empty()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new set for each case gives it its own log, inputs and output folder, so no case can pass
    // on the files of another.
    ScriptRun r(3, c.solved);
    const fs::path out = r.dir.path() / "out";
    // With a save, the exit moves into the save's callback; leaving from the step's own callback
    // could end the program before the frames are written.
    std::string after = c.save ? "host.images.save(function(o, t) host.log('saved ' .. t) "
                                 "host.exit() end, false)"
                               : "host.exit()";
    // OUT and cb are defined ahead of the load, because the step's text is pasted into the load's
    // callback and refers to both.
    r.Script("OUT = '" + out.string() +
             "'\n"
             "local function cb(ok, text) host.log('step ' .. tostring(ok) .. ' ' .. text) " +
             after +
             " end\n"
             "host.images.load(function(ok, text) " +
             c.step + " end)\n");
    const auto result = RunVarnu({"17", "1", r.script, r.images}, 600000);
    EXPECT_EQ(result.exitCode, 0) << result.errorOutput;
    const std::string log = AutoRunLogText(r.data.path());
    EXPECT_NE(log.find(c.line), std::string::npos) << log;
    c.check(out, log);
    // The images the user gave stay as they were.
    EXPECT_EQ(caltest::ReadPixels(r.images + "/f1.fit")[0], 990);
  }
}

// Steps without loaded frames fail, and a step whose run fails on the way still calls back: the
// script goes on each time.
TEST(LuaScriptModeUiTest, StepsWithoutLoadedFramesOrWhoseRunFailsCallBack) {
  // The third file is cut below to one 2880-byte header block and 100 bytes of pixels, so its
  // header can be read but its image cannot.
  ScriptRun r;
  // The header whole, the pixels cut short.
  std::filesystem::resize_file(r.images + "/f3.fit", 2880 + 100);
  // The script never calls load, which is why the first three steps fail. say wraps a name and the
  // next step into a callback that logs the result and then goes on, so the steps run strictly one
  // after the other.
  r.Script(R"(
    local function say(name, nextf)
      return function(ok, text) host.log(name .. ' ' .. tostring(ok) .. ' ' .. text) nextf() end
    end
    host.images.shuffle(say('shuffle', function()
      host.images.add_output(say('add', function()
        host.tracker.synthetic(say('tracker', function()
          host.images.open_img_viewer(say('viewer', function() host.exit() end))
        end))
      end))
    end))
  )");
  const auto result = RunVarnu({"17", "1", r.script, r.images}, 120000);
  EXPECT_EQ(result.exitCode, 0) << result.errorOutput;
  const std::string log = AutoRunLogText(r.data.path());
  std::size_t at = 0;
  // The read error belongs to the viewer step, the first one here to get as far as the cut file.
  // The viewer still reports that it completed.
  for (const char* line : {"shuffle false Shuffle failed", "add false Add failed",
                           "tracker false Tracker failed: no images are loaded", "Failed to read '",
                           "Open Image Viewer Completed."}) {
    at = log.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << log;
  }
}

TEST(LuaScriptModeUiTest, ViewerOpensOnTheSetWithItsCrosshairInTheMiddle) {
  ScriptRun r;
  // The first log line is written before the viewer is opened, so it shows the crosshair's values
  // without a viewer; the second is built in the callback, once the viewer is there.
  r.Script(
      "host.log('closed ' .. host.images.get_crosshair_x() .. ' ' .. "
      "host.images.get_crosshair_y())\n"
      "host.images.open_img_viewer(function(ok, text) host.log(text .. ' ' .. "
      "host.images.get_crosshair_x() .. ' ' .. host.images.get_crosshair_y()) host.exit() end)");
  const auto result = RunVarnu({"17", "1", r.script, r.images}, 600000);
  EXPECT_EQ(result.exitCode, 0) << result.errorOutput;
  const std::string log = AutoRunLogText(r.data.path());
  EXPECT_NE(log.find("closed 0 0"), std::string::npos) << log;
  // Half of 64 by 48.
  EXPECT_NE(log.find("Open Image Viewer Completed. 32 24"), std::string::npos) << log;
}

TEST(LuaScriptModeUiTest, AddOutputReplacesTheSetWithTheStepsFolder) {
  ScriptRun r;
  const std::string out = r.dir.str() + "/half";
  // add_output is called from the resize callback, as it takes up the folder of the step before
  // it. The image path is asked for by index 0, the first of the set.
  r.Script(
      "host.images.load(function() host.images.resize(function(ok, text) "
      "host.images.add_output(function(ok2, text2) host.log('add ' .. tostring(ok2) .. ' ' .. "
      "text2 .. ' ' .. host.images.get_count() .. ' ' .. host.images.get_path_image(0)) "
      "host.exit() end) end, {Bin_Amount = 2, Override_Output_Dir = true, Path_Output_Dir = '" +
      out + "'}) end)");
  const auto result = RunVarnu({"17", "1", r.script, r.images}, 600000);
  EXPECT_EQ(result.exitCode, 0) << result.errorOutput;
  const std::string log = AutoRunLogText(r.data.path());
  // A count of 3 and not 6 shows that the new files replaced the old ones, and the path shows that
  // they come from the resize folder.
  EXPECT_NE(log.find("add true Add completed. 3 " + out + "/"), std::string::npos) << log;
}

// The tracker's later steps run the automatic run's own steps and report what they did; on a
// set without plate solutions and tracks the verification and the track steps fail.
TEST(LuaScriptModeUiTest, TrackerStepsRunTheAutomaticRunsSteps) {
  ScriptRun r;
  // run(i) starts step i by its name and calls run(i + 1) only from that step's callback, so the
  // steps never overlap and a failed one does not end the chain. Past the end of the table it
  // exits.
  r.Script(R"(
    local steps = {'perform_step_verify', 'perform_step_confidence', 'perform_step_known_objects',
                   'perform_step_create_obs', 'perform_step_save_tracks',
                   'perform_step_save_zero_motion', 'perform_step_finish'}
    local function run(i)
      if i > #steps then host.exit() return end
      host.tracker[steps[i]](function(ok, text)
        host.log('step ' .. tostring(ok) .. ' ' .. text)
        run(i + 1)
      end)
    end
    host.images.load(function()
      host.tracker.synthetic(function(ok, text) host.log('step ' .. text) run(1) end)
    end)
  )");
  const auto result = RunVarnu({"17", "1", r.script, r.images}, 600000);
  EXPECT_EQ(result.exitCode, 0) << result.errorOutput;
  const std::string log = AutoRunLogText(r.data.path());
  std::size_t at = 0;
  // One line for the tracker and one for each of the seven steps, in the order they were started.
  for (const char* line :
       {"step Tracker completed.", "step false Verify failed",
        "step false Compute confidence failed", "step false Known objects failed",
        "step true CreateObs completed.", "step false SaveTracks failed",
        "step true SaveZeroMotion completed.", "step true StepFinish completed."}) {
    at = log.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << log;
  }
  // The output folder is the image folder's name with _o added. It lies beside images in the
  // temporary folder and is removed with it.
  EXPECT_TRUE(fs::exists(r.images + "_o/zero-motion.fits"));
  EXPECT_TRUE(fs::exists(r.images + "_o/done.txt"));
}

// The ephemeris needs an observations file and the local Find_Orb, the known objects an open
// viewer; a later attach_ephemeris without a table keeps the file of the first.
TEST(LuaScriptModeUiTest, EphemerisAndKnownObjectsRefuseWithTheirReasons) {
  ScriptRun r;
  // With the online mode saved, the local program is not the chosen one, so attach_ephemeris has
  // to refuse even though the observations file exists.
  FindOrbConfig online;
  online.mode = kFindOrbOnline;
  ASSERT_TRUE(SaveFindOrbConfig(online));
  const std::string obs = r.dir.str() + "/obs.txt";
  std::ofstream(obs)
      << "     K24A00A  C2024 03 01.83333 10 00 00.00 +20 00 00.0          18.0 V      C51\n";
  // The second call passes no table. It must fail for want of the local Find_Orb and not for want
  // of a file, which shows that the path of the first call was kept. The third names a file that
  // does not exist and must get that reason instead.
  r.Script("OBS = '" + obs + "'\n" + R"(
    local function say(name, nextf)
      return function(ok, text) host.log(name .. ' ' .. tostring(ok) .. ' ' .. text) nextf() end
    end
    host.images.attach_ephemeris(say('given', function()
      host.images.attach_ephemeris(say('kept', function()
        host.images.attach_ephemeris(say('missing', function()
          host.images.load_known_objects(say('known', function() host.exit() end), {Path_Output_CSV = 'k.csv'})
        end), {Path_Observations_File = OBS .. '.none'})
      end))
    end), {Path_Observations_File = OBS})
  )");
  const auto result = RunVarnu({"17", "1", r.script, r.images}, 120000);
  EXPECT_EQ(result.exitCode, 0) << result.errorOutput;
  const std::string log = AutoRunLogText(r.data.path());
  std::size_t at = 0;
  // The Find_Orb line is listed twice on purpose. The second search starts at "given false", which
  // lies after the first occurrence, so it can be met only by a second refusal.
  for (const char* line :
       {"This feature requires local Find_Orb.", "given false AttachEphemeris failed",
        "This feature requires local Find_Orb.", "kept false AttachEphemeris failed",
        "Specified observations file does not exist.", "missing false AttachEphemeris failed",
        "known false Load Known Objects failed"}) {
    at = log.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << log;
  }
}

// The position of the brightest pixel.
std::pair<int, int> Brightest(const std::vector<std::uint16_t>& pixels, int width) {
  // The pixels are stored row by row, so the index splits into column and row: at width 256, index
  // 515 is x = 3, y = 2. Of several equal maxima the first one wins.
  const auto at = std::max_element(pixels.begin(), pixels.end()) - pixels.begin();
  return {static_cast<int>(at % width), static_cast<int>(at / width)};
}

// Star fields that drift by (3, 2) pixels a frame come out of a script's star-match alignment
// with their stars where the reference has them.
TEST(LuaScriptModeUiTest, AlignMatchesTheStarsOfEveryFrame) {
  constexpr int kSize = 256;
  ScriptRun r(0);
  // The fixed seed repeats the same field on every run, so a failure can be reproduced.
  std::mt19937 random(5);
  // The margins hold the drift: a star starts at 216 at most and moves by at most 6 pixels, so no
  // star leaves the 256-pixel frame.
  std::uniform_real_distribution<double> position(30.0, kSize - 40.0);
  std::vector<varnu::test::TestStar> stars;
  // The brightness falls steadily from 5400 for the first star to about 850 for the last, which
  // gives Brightest one leading star to follow through the frames.
  for (int i = 0; i < 40; ++i)
    stars.push_back({position(random), position(random), 5000.0 * std::pow(0.94, i) + 400.0});
  for (int n = 0; n < 3; ++n) {
    // Each frame shifts a fresh copy of the first positions, so the offsets are (0, 0), (3, 2) and
    // (6, 4) and do not add up from frame to frame.
    std::vector<varnu::test::TestStar> moved = stars;
    for (auto& star : moved) {
      star.x += 3.0 * n;
      star.y += 2.0 * n;
    }
    varnu::test::TestFrame frame = varnu::test::StarField(kSize, kSize, moved, 11 + n);
    caltest::FitsSpec spec;
    spec.width = spec.height = kSize;
    // Rows on the outside, columns inside: the order that Brightest takes for granted when it
    // splits an index.
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) spec.pixels.push_back(frame.at(x, y));
    spec.cards = {"EXPTIME=30.0", "DATE-OBS='2024-03-01T20:0" + std::to_string(n + 1) + ":00.000'"};
    caltest::WriteFits(r.images + "/f" + std::to_string(n + 1) + ".fit", spec);
  }
  const fs::path out = r.dir.path() / "aligned";
  // The save follows the alignment and writes the frames into its folder; the exit waits for the
  // save's callback.
  r.Script(
      "host.images.load(function() host.images.align(function(ok, text) host.log('align ' "
      ".. tostring(ok) .. ' ' .. text) host.images.save(function() host.exit() end, false) "
      "end, {Mode = 100, Interpolation = 100, Override_Output_Dir = true, "
      "Path_Output_Dir = '" +
      out.string() + "'}) end)");
  const auto result = RunVarnu({"17", "1", r.script, r.images}, 600000);
  EXPECT_EQ(result.exitCode, 0) << result.errorOutput;
  const std::string log = AutoRunLogText(r.data.path());
  ASSERT_NE(log.find("align true Align images completed."), std::string::npos) << log;
  const auto files = FitsIn(out);
  ASSERT_EQ(files.size(), 3u);
  const auto reference = Brightest(caltest::ReadPixels(files[0].string()), kSize);
  // One pixel of play is left because resampling can move a star's peak to a neighbouring pixel.
  for (const fs::path& file : files) {
    const auto at = Brightest(caltest::ReadPixels(file.string()), kSize);
    EXPECT_LE(std::abs(at.first - reference.first), 1) << file;
    EXPECT_LE(std::abs(at.second - reference.second), 1) << file;
  }
  // The input of the third frame still has its star 2 * 3 = 6 pixels to the right. The drift was
  // therefore real, and the alignment did not write over the source files.
  EXPECT_EQ(Brightest(caltest::ReadPixels(r.images + "/f3.fit"), kSize).first, reference.first + 6);
}

// plate_solve runs the solver over the set's files: here against a loopback service that
// refuses every request, so the step fails after the service was asked.
TEST(LuaScriptModeUiTest, PlateSolveAsksTheServiceAndReportsItsFailure) {
  ScriptRun r;
  // Counted on the server's threads and read by the test, hence atomic. It is declared before the
  // service, so it outlives the handlers that refer to it.
  std::atomic<int> requests{0};
  varnu::test::Loopback<> service;
  const auto refuse = [&](const httplib::Request&, httplib::Response& answer) {
    ++requests;
    answer.status = 503;
  };
  // Both methods are caught for every path, so the test does not depend on which request the
  // solver sends first.
  service.server().Get(".*", refuse);
  service.server().Post(".*", refuse);
  service.Start();
  // The program is a separate process and learns the loopback address from this file, which must
  // therefore be written before the run.
  std::ofstream(r.data.path() / "service_hosts.txt")
      << "plate_solve_service=" << service.Url("") << "\n";
  r.Script(
      "host.images.plate_solve(function(ok, text) host.log('step ' .. tostring(ok) .. ' ' .. "
      "text) host.exit() end, {Only_Reference = true})");
  const auto result = RunVarnu({"17", "1", r.script, r.images}, 300000);
  EXPECT_EQ(result.exitCode, 0) << result.errorOutput;
  const std::string log = AutoRunLogText(r.data.path());
  EXPECT_NE(log.find("step false Plate solve failed"), std::string::npos) << log;
  // Without this check a step that failed before reaching the service would pass as well. The
  // exact number is left open.
  EXPECT_GT(requests.load(), 0);
}

}  // namespace
