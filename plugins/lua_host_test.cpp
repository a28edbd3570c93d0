/*
 * Runs Lua chunks through a plugin host and checks what comes back, either the last logged line or
 * what the test services recorded. Steps that a script starts can finish on a worker, which posts
 * its callback to the main thread. A test therefore waits for a number of posts or for a recorded
 * request, then drains the queued tasks itself before it looks at the result. Input such as paths,
 * saved settings and canned results must be in place before the script runs. Data written from
 * other threads is read under the services' mutex in several tests.
 */
#include "plugins/lua_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "astrometry/plate_solve_settings.h"
#include "comets/cobs_submission.h"
#include "comets/comet_icq_settings.h"
#include "improc/resize_settings.h"
#include "plugins/lua_host_fixture.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;

class LuaHostTest : public LuaHostFixture {
 protected:
  // Runs the queued main-thread tasks once a worker has posted them.
  void RunTasksAfter(int posts) {
    // The count of posts runs from the start of the test, not from the last call, so callers pass
    // a running total: 1 for a first callback, 3 for one that follows another worker's two posts.
    // Draining before the wait could find an empty queue. A failed assertion here leaves this
    // helper but not the test that called it.
    ASSERT_TRUE(services.WaitFor([&] { return services.posts >= posts; }));
    host.RunPendingUiTasks();
  }
};

TEST_F(LuaHostTest, SandboxHasOnlyTheSafeLibraries) {
  ASSERT_TRUE(Run(R"(
    local names = {}
    for _, n in ipairs({'os', 'io', 'debug', 'utf8', 'package', 'dofile', 'loadfile'}) do
      names[#names + 1] = n .. '=' .. tostring(_G[n])
    end
    names[#names + 1] = 'dump=' .. tostring(string.dump)
    names[#names + 1] = 'math=' .. type(math) .. ',table=' .. type(table) .. ',co=' .. type(coroutine)
    host.log(table.concat(names, ' '))
  )"));
  // A missing global prints as nil through tostring, so one joined line covers what is absent and
  // what is present. The items stand in the order of the script's list, and a library that became
  // visible would print as a table in its place.
  EXPECT_EQ(Last(),
            "os=nil io=nil debug=nil utf8=nil package=nil dofile=nil loadfile=nil dump=nil "
            "math=table,table=table,co=table");
}

// A worker's callback task can run on the main thread before the worker counts itself out; the
// host is idle only after that, so the last worker out posts once more for the main thread to
// see it (a script run would otherwise never end).
TEST_F(LuaHostTest, TheLastWorkerOutAsksTheMainThreadToLookAgain) {
  host.BeginWork();
  // The empty task plays the worker's callback. It is posted while the work is still counted,
  // which is the order that leaves the host busy with nothing queued.
  host.PostUiTask([] {});
  RunTasksAfter(1);
  EXPECT_FALSE(host.Idle());
  host.EndWork();
  EXPECT_TRUE(host.Idle());
  // One post came from the task and one from EndWork. Without the second, nothing would prompt the
  // main thread to ask Idle again.
  EXPECT_EQ(services.posts, 2);
}

TEST_F(LuaHostTest, BytecodeIsRefusedAndTextChunksLoad) {
  // A binary chunk starts with ESC "Lua"; load must refuse it in text-only mode.
  ASSERT_TRUE(Run(R"(
    local f, err = load('\27Lua\84\0')
    local g = load('return 6 * 7')
    host.log(tostring(f) .. '|' .. tostring(err ~= nil) .. '|' .. tostring(g()))
  )"));
  // Lua's load reports a refusal by returning nil and a message instead of raising an error, so
  // the script runs to its end and can log both. The text chunk still compiles, and calling it
  // gives 6 * 7 = 42.
  EXPECT_EQ(Last(), "nil|true|42");
  const std::string path = dir.str() + "/b.lua";
  // The same leading bytes as in the Lua string above, where escapes are decimal: 27 is 0x1b and
  // 84 is 0x54. The temporary stream closes at the end of the statement, so the bytes are on disk
  // before the host opens the file.
  std::ofstream(path, std::ios::binary) << "\x1bLua\x54";
  EXPECT_FALSE(host.RunScriptFile(path));
  EXPECT_NE(Last().find("attempt to load a binary chunk"), std::string::npos) << Last();
}

TEST_F(LuaHostTest, RequireReachesOnlyTheScriptsFolder) {
  std::ofstream(dir.str() + "/helper.lua") << "return { answer = 41 + 1 }";
  varnu::test::TempDir other;
  std::ofstream(other.str() + "/outside.lua") << "return 1";
  ASSERT_TRUE(Run(R"(
    local h = require('helper')
    local ok1 = pcall(require, '../' .. 'outside')
    local ok2 = pcall(require, '/etc/passwd')
    host.log(h.answer .. '|' .. tostring(require('helper') == h) .. '|' .. tostring(ok1) .. tostring(ok2))
  )"));
  // Comparing two tables with == compares identity, so the first true means that the second
  // require returned the cached table and did not run helper.lua again.
  EXPECT_EQ(Last(), "42|true|falsefalse");
}

TEST_F(LuaHostTest, SettingsReadersRoundAndRaiseTheirErrors) {
  struct Case {
    std::string call;
    std::string expected;
  } cases[] = {
      {"host.tracker.synthetic(function() end, {Limit_Speed = 1})",
       "lua: error: Expected boolean for 'Limit_Speed'"},
      {"host.tracker.synthetic(function() end, {Sensitivity_Level = '7'})",
       "lua: error: Expected number for 'Sensitivity_Level'"},
      {"host.images.larson_sekanina(nil, {PluginName = 5})",
       "lua: error: Expected string for 'PluginName'"},
  };
  for (const Case& c : cases) {
    // The pcall sits inside the script, so Run succeeds although the call raises, and the message
    // arrives as an ordinary log line.
    ASSERT_TRUE(Run("local ok, e = pcall(function() " + c.call + " end) host.log(tostring(e))"));
    EXPECT_EQ(Last(), c.expected) << c.call;
  }
  // 2.5 rounds to 3 and -2.5 to -3; absent keys keep the defaults.
  ASSERT_TRUE(
      Run("host.tracker.synthetic(function() end, {Sensitivity_Level = 2.5, "
          "Granularity_Pct = -2.5, Speed_Start = 0.25})"));
  ASSERT_TRUE(services.WaitFor([&] { return services.posts >= 1; }));
  std::lock_guard lock(services.mutex_);
  // Halves round away from zero. Rounding to the nearest even number would give 2 and -2 here.
  EXPECT_EQ(services.trackerParams.SensitivityLevel, 3);
  EXPECT_EQ(services.trackerParams.GranularityPct, -3);
  // Fractional settings are passed through without rounding. 0.25 has an exact binary form, so
  // plain equality holds.
  EXPECT_EQ(services.trackerParams.SpeedStart, 0.25);
  EXPECT_EQ(services.trackerParams.CropAmount, 30);
  EXPECT_TRUE(services.lastSynthetic);
}

TEST_F(LuaHostTest, ImageStepTablesFillTheEngineRequests) {
  struct Case {
    std::string call;
    std::function<void(const ImageStepRequest&)> check;
  };
  // Calls with and without a key are paired to tell an explicit value from an absent one. A merge
  // with MaxDeltaTimeInSec = 0 must give 0.0, while a merge without a table gives 2.0, so zero
  // must not be read as "not set".
  const Case cases[] = {
      {"host.images.resize(cb, {Bin_Amount = 2, Horz_Divisions = 2})",
       [](const ImageStepRequest& r) {
         // std::get throws if the request holds another alternative, so the checks also pin which
         // kind of request a call makes. The script's 2 becomes 1 for both binning and horizontal
         // divisions, while the absent vertical divisions stay at 0.
         const auto& s = std::get<ScriptResizeRequest>(r).settings;
         EXPECT_EQ(s.binning, 1);
         EXPECT_EQ(s.horizontalDivisions, 1);
         EXPECT_EQ(s.verticalDivisions, 0);
       }},
      {"host.images.align(cb, {Interpolation = 2})",
       [](const ImageStepRequest& r) {
         EXPECT_EQ(std::get<ScriptAlignRequest>(r).interpolation, 2);
       }},
      {"host.images.calibrate(cb, {Mode_Dark = 1.6, Override_Output_Dir = true, "
       "Path_Output_Dir = '/o'})",
       [](const ImageStepRequest& r) {
         // Whole-number settings accept fractions and round them, so 1.6 becomes 2.
         EXPECT_EQ(std::get<ScriptCalibrationRequest>(r).settings.darkMode, 2);
         EXPECT_EQ(std::get<ScriptCalibrationRequest>(r).outputFolder, "/o");
       }},
      {"host.images.calibrate(cb, {Path_Output_Dir = '/o'})",
       [](const ImageStepRequest& r) {
         // A folder given without Override_Output_Dir is dropped, and the request carries an empty
         // one. The case before sets the flag, and its folder gets through.
         EXPECT_EQ(std::get<ScriptCalibrationRequest>(r).outputFolder, "");
       }},
      {"host.images.inject_targets(cb)",
       [](const ImageStepRequest& r) {
         const auto& s = std::get<TargetStepRequest>(r).settings;
         EXPECT_EQ(s.Speed, 0.5);
         EXPECT_EQ(s.PA, 220.0);
       }},
      {"host.images.merge(cb, {MaxDeltaTimeInSec = 0})",
       [](const ImageStepRequest& r) { EXPECT_EQ(std::get<MergeOptions>(r).maxDeltaTime, 0.0); }},
      {"host.images.merge(cb)",
       [](const ImageStepRequest& r) { EXPECT_EQ(std::get<MergeOptions>(r).maxDeltaTime, 2.0); }},
      {"host.images.drizzle(cb, {Output = 1, Scale = 2, Override_Output_Dir = true, "
       "Path_Output_Dir = '/z'})",
       [](const ImageStepRequest& r) {
         const auto& d = std::get<DrizzleCallerRequest>(r);
         EXPECT_EQ(d.mode, 1);
         EXPECT_EQ(d.scale, 2);
         // Unlike calibration, drizzle hands on both the flag and the folder, so the receiver sees
         // them separately.
         EXPECT_TRUE(d.overrideOutputFolder);
         EXPECT_EQ(d.outputFolder, "/z");
       }},
      {"host.images.evaluate(cb, {T2_IS = 3, Abort_SM = false})",
       [](const ImageStepRequest& r) {
         const auto& e = std::get<EvalImagesSettings>(r);
         EXPECT_EQ(e.T2_IS, 3.0);
         EXPECT_FALSE(e.Abort_SM);
         EXPECT_EQ(e.T1_PS, 1.2);
       }},
  };
  for (const Case& c : cases) {
    // Emptied for each case so that front() below is the request of this call and not one left by
    // the case before.
    services.imageRequests.clear();
    ASSERT_TRUE(Run("local function cb() end " + c.call)) << c.call;
    // The request may be recorded after the script has returned, so the list has to be waited for
    // before it is read.
    ASSERT_TRUE(services.WaitFor([&] { return !services.imageRequests.empty(); })) << c.call;
    std::lock_guard lock(services.mutex_);
    SCOPED_TRACE(c.call);
    c.check(services.imageRequests.front());
  }
  // A value of the wrong type starts nothing.
  services.imageRequests.clear();
  ASSERT_TRUE(
      Run("local ok, e = pcall(host.images.calibrate, function() end, {Mode_Bias = 'x'}) "
          "host.log(tostring(e))"));
  EXPECT_EQ(Last(), "lua: error: Expected number for 'Mode_Bias'");
  // The type error reached the script's own pcall, so the table was read during the call. That is
  // why the list can be checked at once, without a wait.
  EXPECT_TRUE(services.imageRequests.empty());
}

TEST_F(LuaHostTest, ImageStepsStartFromTheSavedSettings) {
  ResizeSettings resize;
  resize.binning = 2;
  ASSERT_TRUE(SaveResizeSettings(false, resize));
  PlateSolveSettings solve;
  solve.solveAll = true;
  // With solveAll saved, the plate_solve call without a table must ask for more than the reference
  // image. The second call's Only_Reference = true must override the saved choice.
  ASSERT_TRUE(WritePlateSolveSettings(false, solve));
  ASSERT_TRUE(
      Run("local function cb() end host.images.resize(cb, {Desired_Width = 10}) "
          "host.images.plate_solve(cb) host.images.plate_solve(cb, {Only_Reference = true})"));
  ASSERT_TRUE(services.WaitFor([&] { return services.imageRequests.size() == 3; }));
  std::lock_guard lock(services.mutex_);
  std::vector<bool> onlyReference;
  // The three steps may be recorded in a different order from the calls, so requests are told
  // apart by their type and not by position.
  for (const ImageStepRequest& r : services.imageRequests) {
    if (const auto* s = std::get_if<ScriptResizeRequest>(&r)) {
      // The saved 2 arrives unchanged, whereas a Bin_Amount of 2 in a script's table arrives as 1.
      // Desired_Width overrides one member and leaves the rest of the saved record alone.
      EXPECT_EQ(s->settings.binning, 2);
      EXPECT_EQ(s->settings.width, 10);
    } else {
      onlyReference.push_back(std::get<PlateSolveOptions>(r).onlyReference);
    }
  }
  // Two plate-solve requests look alike apart from this flag, so sorting puts false before true
  // whichever came first.
  std::sort(onlyReference.begin(), onlyReference.end());
  EXPECT_EQ(onlyReference, (std::vector<bool>{false, true}));
}

TEST_F(LuaHostTest, ResizeAndEvaluateCallBackWithTheirTables) {
  // The canned result is filled before the script runs, because the step can pick it up as soon as
  // it starts.
  services.imageResult.ok = true;
  services.imageResult.folders = {"/o/a1x1", "/o/a2x1"};
  services.imageResult.evaluation.medianResidual = 0.75;
  services.imageResult.evaluation.passedImageShift = true;
  ASSERT_TRUE(Run(R"(
    host.images.resize(function(ok, text, folders)
      host.log(tostring(ok) .. ' ' .. text .. ' ' .. #folders .. ' ' .. folders[1] .. ' ' .. folders[2])
    end)
  )"));
  RunTasksAfter(1);
  EXPECT_EQ(Last(), "true Resize completed. 2 /o/a1x1 /o/a2x1");
  ASSERT_TRUE(Run(R"(
    host.images.evaluate(function(ok, text, t)
      host.log(tostring(ok) .. ' ' .. text .. ' ' .. t.median_residual .. ' ' ..
               tostring(t.passed_image_shift) .. ' ' .. tostring(t.passed_plate_residuals))
    end)
  )"));
  RunTasksAfter(3);  // the resize's callback and its worker's way out came first
  // passed_plate_residuals was not set in the canned result, so its false shows that the two flags
  // are reported separately.
  EXPECT_EQ(Last(), "true Evaluate images completed. 0.75 true false");
}

TEST_F(LuaHostTest, UiFunctionsNeedAWindowAndCallbacksRunProtected) {
  // No window has been bound in this test, so the emit raises an error that the script catches.
  // The message has no script name or line in front, which lets it be compared whole.
  ASSERT_TRUE(Run("local ok, e = pcall(host.ui.emit, 'a', '{}') host.log(e)"));
  EXPECT_EQ(Last(), "ui_emit not bound");
  // A failing deferred call and a failing step callback are both caught and reported.
  ASSERT_TRUE(Run(R"(
    host.defer(function() error('boom') end)
    host.images.load(function(ok, text) error('cb ' .. text) end)
  )"));
  RunTasksAfter(2);
  const auto debug = host.DebugLines();
  // An assertion that ends the test, since the lines below index both entries. The deferred call
  // was queued before the load started, so its report comes first.
  ASSERT_EQ(debug.size(), 2u);
  EXPECT_NE(debug[0].find("host.defer error: "), std::string::npos);
  EXPECT_NE(debug[0].find("boom"), std::string::npos);
  EXPECT_NE(debug[1].find("Lua callback error: "), std::string::npos);
  // No image paths are set in this test, so the load reports "No images.", and the callback puts
  // that text into its own error.
  EXPECT_NE(debug[1].find("cb No images."), std::string::npos);
}

TEST_F(LuaHostTest, CoroutineResumesWithTheCallbacksValues) {
  services.paths = {"/d/a.fit"};
  ASSERT_TRUE(Run(R"(
    co = coroutine.create(function()
      local ok, text = coroutine.yield()
      host.log('resumed ' .. tostring(ok) .. ' ' .. text)
    end)
    coroutine.resume(co)
    host.images.load(function(ok, text) host.resume_coroutine(co, ok, text, nil) end)
  )"));
  // The first drain runs the load's callback, which asks for the resume. The second handles work
  // posted during or after it, so the check does not depend on the resume happening inside the
  // callback.
  RunTasksAfter(1);
  RunTasksAfter(2);
  EXPECT_EQ(Last(), "resumed true Success");
}

TEST_F(LuaHostTest, PageDispatchWarnsAndReportsErrors) {
  std::vector<std::pair<std::string, std::string>> emitted;
  // The first two members stay empty, and the third collects what the page emits. The vector is
  // declared before the binding because the lambda holds a reference to it.
  host.Bind(
      {{}, {}, [&](const std::string& e, const std::string& p) { emitted.emplace_back(e, p); }});
  const std::string page = dir.str() + "/plugin.lua";
  // The level 0 given to error keeps Lua from putting the file and line before the message, so the
  // payload can be compared as exactly "broken".
  std::ofstream(page) << "on_ui_event('ok', function(p) ui_emit('got', p) end)\n"
                         "on_ui_event('bad', function(p) error('broken', 0) end)\n";
  std::string error;
  ASSERT_TRUE(host.LoadPageScript(page, error)) << error;
  EXPECT_TRUE(host.DispatchUiEvent("ok", "{\"n\":1}", error));
  EXPECT_FALSE(host.DispatchUiEvent("x", "null", error));
  EXPECT_EQ(error, "no handler for 'x'");
  // The result says whether a handler was found, not whether it worked. A handler that fails still
  // gives true, and its error goes out as a lua.error event, while an unknown name gives false and
  // fills error.
  EXPECT_TRUE(host.DispatchUiEvent("bad", "null", error));
  ASSERT_EQ(emitted.size(), 3u);
  EXPECT_EQ(emitted[0], std::make_pair(std::string("got"), std::string("{\"n\":1}")));
  EXPECT_EQ(emitted[1].first, "lua.warn");
  EXPECT_EQ(emitted[1].second, "{\"message\":\"no handler for \\\"x\\\"\"}");
  EXPECT_EQ(emitted[2],
            std::make_pair(std::string("lua.error"), std::string("{\"message\":\"broken\"}")));
  // After the window closes the page globals do nothing and host.ui says it is not bound.
  host.Unbind();
  // The handler is still registered, so dispatch gives true, but its ui_emit goes nowhere and the
  // count stays at 3.
  EXPECT_TRUE(host.DispatchUiEvent("ok", "1", error));
  EXPECT_EQ(emitted.size(), 3u);
}

TEST_F(LuaHostTest, CoreFunctions) {
  struct Case {
    std::string expr, expected;
  } cases[] = {
      {"host.get_version()", "1000"},
      {"host.add(2, 3.5)", "5.5"},
      {"host.subtract(2, 3.5)", "-1.5"},
      {"host.get_parent_dir('C:\\\\data\\\\run1\\\\')", "C:/data/"},
      {"host.get_parent_dir('C:/data')", "C:/"},
      {"host.get_parent_dir('/x')", "/"},
      {"host.get_parent_dir('name')", ""},
      {"host.get_parent_dir('/')", ""},
      {"host.set_active_observatory_by_obs_code('c51')", "false"},
      {"host.set_active_observatory_by_obs_code('C51')", "true"},
      {"host.set_active_observatory_by_id(7)", "true"},
      {"host.json_decode('[1,null,3]')[3] .. tostring(host.json_decode('[1,null,3]')[2])", "3nil"},
      {"host.json_decode('\"s\"')", "s"},
      {"select(2, pcall(host.json_decode, '{')):sub(1, 13)", "json_decode: "},
      {"host.cobs_submit({}).message", "Missing or invalid field: obs_type"},
      {"host.cobs_submit(host.get_cobs_defaults()).message",
       "Missing or invalid field: observer_icq"},
      {"(function() local n = 0 for _ in pairs(host.get_cobs_defaults()) do n = n + 1 end "
       "return n end)()",
       "2"},
      {"host.images.get_dir_images()", "nil"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Run("host.log(tostring(" + c.expr + "))")) << c.expr << " " << Last();
    EXPECT_EQ(Last(), c.expected) << c.expr;
  }
  ASSERT_TRUE(Run("host.log(host.get_dir_script() .. '|' .. host.get_path_script())"));
  EXPECT_EQ(Last(), dir.str() + "/|" + dir.str() + "/s.lua");
  // The sum is 51. A function added to or removed from the catalogue changes it, so this number
  // has to move with it.
  EXPECT_EQ(host.Catalogue().size(), 13u + 26u + 11u + 1u);
}

// A submission is checked member by member; only a complete one is handed on, each member in
// its own field.
TEST_F(LuaHostTest, CobsSubmitChecksEveryMember) {
  // Each member holds its own name as its value. Two members stored in each other's field would
  // then show up in the comparison at the end, which equal values would hide.
  const std::string full = R"(
    local t = {}
    for _, k in ipairs({'obs_type', 'observer_icq', 'comet_name', 'obs_date', 'submit_mode',
        'obs_location', 'obs_magnitude', 'obs_method', 'ref_catalog', 'inst_type',
        'inst_aperture', 'inst_ratio', 'inst_power', 'coma_diameter', 'phot_aper_shape',
        'phot_aper_size', 'phot_aper_unit', 'cam_type', 'chip_type', 'software', 'img_corr',
        'obs_pub', 'img_num', 'img_coadd', 'mag_error', 'comp_star_mag', 'pix_size_x',
        'pix_size_y', 'pix_size_unit', 'obs_comment', 'tail_length', 'tail_length_unit',
        'tail_pa'}) do t[k] = k end
  )";
  std::vector<std::shared_ptr<CobsObservation>> posted;
  services.postCobs = [&](std::shared_ptr<CobsObservation> o) { posted.push_back(std::move(o)); };
  // A number is refused even though Lua could turn it into text, and so are nil and false. With
  // two bad members the answer names comet_name, which stands before img_num in the list. An empty
  // string counts as present.
  struct Case {
    const char* change;
    const char* answer;
  } cases[] = {
      {"t.img_num = 3", "false Missing or invalid field: img_num"},
      {"t.tail_pa = nil", "false Missing or invalid field: tail_pa"},
      {"t.comet_name = false t.img_num = 3", "false Missing or invalid field: comet_name"},
      {"t.obs_comment = ''", "true OK"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Run(full + c.change +
                    " local r = host.cobs_submit(t) host.log(tostring(r.success) .. ' ' .. "
                    "r.message)"));
    EXPECT_EQ(Last(), c.answer) << c.change;
  }
  // The three refused tables must not have been posted, so the one entry is the last case, whose
  // comment is empty.
  ASSERT_EQ(posted.size(), 1u);
  const CobsObservation& o = *posted[0];
  const std::vector<std::string> fields = {o.type,
                                           o.observerIcq,
                                           o.comet,
                                           o.obsDate,
                                           o.submitMode,
                                           o.location,
                                           o.magnitude,
                                           o.method,
                                           o.refCatalog,
                                           o.instrumentType,
                                           o.instrumentAperture,
                                           o.focalRatio,
                                           o.instrumentPower,
                                           o.comaDiameter,
                                           o.apertureShape,
                                           o.apertureSize,
                                           o.apertureUnit,
                                           o.camera,
                                           o.chip,
                                           o.software,
                                           o.imageCorrection,
                                           o.published,
                                           o.imageNumber,
                                           o.imagesCoadded,
                                           o.magnitudeError,
                                           o.comparisonMagnitude,
                                           o.pixelSizeX,
                                           o.pixelSizeY,
                                           o.pixelSizeUnit,
                                           o.comment,
                                           o.tailLength,
                                           o.tailLengthUnit,
                                           o.tailPa};
  EXPECT_EQ(
      fields,
      (std::vector<std::string>{
          "obs_type",       "observer_icq",     "comet_name", "obs_date",      "submit_mode",
          "obs_location",   "obs_magnitude",    "obs_method", "ref_catalog",   "inst_type",
          "inst_aperture",  "inst_ratio",       "inst_power", "coma_diameter", "phot_aper_shape",
          "phot_aper_size", "phot_aper_unit",   "cam_type",   "chip_type",     "software",
          "img_corr",       "obs_pub",          "img_num",    "img_coadd",     "mag_error",
          "comp_star_mag",  "pix_size_x",       "pix_size_y", "pix_size_unit", "",
          "tail_length",    "tail_length_unit", "tail_pa"}));
}

// With a comet photometry window the defaults take the stored ICQ choices, then the window's own
// values over them.
TEST_F(LuaHostTest, CobsDefaultsFromTheIcqRecordAndTheCometWindow) {
  CometIcqSettings icq;
  icq.observerCode = "XYZ";
  // Only the B of this method is expected in the defaults, as obs_method=B.
  icq.method = "Bq";
  icq.telescopeCode = "R";
  icq.cameraCode = "CAM";
  icq.chipCode = "CHP";
  ASSERT_TRUE(SaveCometIcqSettings(false, icq));
  // Having values here is what stands for an open comet window. Without them, the core function
  // test finds just two defaults.
  services.cometValues = CometCobsValues{{"comet_name", "29P"}, {"obs_type", "C"}};
  ASSERT_TRUE(Run(R"(
    local d = host.get_cobs_defaults()
    local keys = {}
    for k in pairs(d) do keys[#keys + 1] = k end
    table.sort(keys)
    local parts = {}
    for _, k in ipairs(keys) do parts[#parts + 1] = k .. '=' .. d[k] end
    host.log(table.concat(parts, ' '))
  )"));
  // The script sorts the keys because pairs gives no fixed order. Members that this test does not
  // set, such as software and submit_mode, show the defaults.
  EXPECT_EQ(Last(),
            "cam_type=CAM chip_type=CHP comet_name=29P inst_type=R obs_method=B obs_pub=U "
            "obs_type=C observer_icq=XYZ phot_aper_shape=C phot_aper_unit=m pix_size_unit=s "
            "software=VRN submit_mode=test");
}

TEST_F(LuaHostTest, ImagePathsAndCount) {
  services.paths = {"C:\\data\\set1\\img001.fit", "/d/b.fit"};
  ASSERT_TRUE(
      Run("host.log(host.images.get_count() .. '|' .. host.images.get_dir_images() .. '|' "
          ".. host.images.get_path_image(0) .. '|' .. tostring(host.images.get_path_image(2)) "
          ".. tostring(host.images.get_path_image(-1)))"));
  // Indexes start at 0, so with two images 2 is already past the end. It gives nil, as -1 does,
  // and neither raises an error. The folder is that of the first image, with backslashes turned
  // into forward slashes.
  EXPECT_EQ(Last(), "2|C:/data/set1/|C:/data/set1/img001.fit|nilnil");
}

TEST_F(LuaHostTest, KeyValueStoreThroughLua) {
  ASSERT_TRUE(Run(R"(
    local k = host.kvp.load('demo')
    local before = k:get_int('n', 5)
    k:set_int('n', 6)
    k:set_double('d', 0.1)
    k:set_bool('b', true)
    local refused = not pcall(k.set_string, k, 'x', 'a\nb')
    host.log(before .. '|' .. tostring(k:save()) .. '|' .. tostring(refused))
  )"));
  // The 5 is the fallback passed to get_int, as nothing was stored yet. The value with a line
  // break is refused because the file keeps one key=value pair per line, and a break would split
  // it.
  EXPECT_EQ(Last(), "5|true|true");
  std::ifstream in(data.str() + "/plugins/kvp_demo.txt");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  // Keys are written in sorted order, not in the order they were set, and true is written as 1.
  // The 17 significant digits let 0.1 read back as the identical double, which the exact
  // comparison below relies on. The refused key x leaves no line.
  EXPECT_EQ(text, "# Varnu Plugin KVP\n# Plugin: demo\n\nb=1\nd=0.10000000000000001\nn=6\n");
  ASSERT_TRUE(
      Run("local k = host.kvp.load('demo') host.log(tostring(k:get_double('d', 0) == 0.1))"));
  EXPECT_EQ(Last(), "true");
}

TEST_F(LuaHostTest, LarsonSekaninaCallsBackOrSendsTheToast) {
  // The pixel vector must match the frame size: 8 * 8 = 64 values.
  services.viewer = ViewerPixels{8, 8, std::vector<std::uint16_t>(64, 500)};
  ASSERT_TRUE(Run("host.images.larson_sekanina(function() end)"));  // no table: nothing at all
  ASSERT_TRUE(
      Run("host.images.larson_sekanina(nil, {PluginName = 'Send to COBS', PluginID = "
          "1001, val_rotational_shift = 10, val_ls_mode = 'mode-ls'})"));
  ASSERT_TRUE(services.WaitFor([&] { return !services.hostMessages.empty(); }));
  EXPECT_EQ(services.hostMessages[0], "Send to COBS|1001|<type>toast</type><msg>OK</msg>");
  // The toast's worker counts itself out with a post of its own.
  ASSERT_TRUE(services.WaitFor([&] { return host.Idle(); }));
  // Read only once the host is idle. If the toast worker's last post came after this, it would
  // satisfy the wait for posts + 1 below, and the callback might not have been queued yet.
  const int posts = services.posts;
  services.framesLoaded = false;
  ASSERT_TRUE(
      Run("host.images.larson_sekanina(function(ok, text) host.log(text) end, "
          "{val_rotational_shift = 10})"));
  RunTasksAfter(posts + 1);
  EXPECT_EQ(Last(), "LarsonSekanina failed");
}

TEST_F(LuaHostTest, RunScriptOnDirStartsTheProgramWithItsArguments) {
  // touch stands in for the program: it makes one file per argument it gets, in its folder.
  services.exe = "/usr/bin/touch";
  // A legal file name that a shell would split at the space and the semicolon, and whose $(...) it
  // would run. Passed directly as one argument, it stays one name.
  const std::string odd = dir.str() + "/a $(touch pwned); b.lua";
  const std::string folder = dir.str() + "/imgs";
  const fs::path previous = fs::current_path();
  // touch creates relative names in the current folder, so the test moves into its temporary one,
  // where a stray "pwned" would also land.
  fs::current_path(dir.path());
  const bool ran = Run("host.images.run_script_on_dir('" + odd + "', '" + folder + "', 1)");
  // Restored before the assertion, so that a failed run does not leave later tests in a folder
  // that is about to be removed.
  fs::current_path(previous);
  ASSERT_TRUE(ran) << Last();
  for (const std::string& made : {dir.str() + "/17", dir.str() + "/1", odd, folder})
    EXPECT_TRUE(fs::exists(made)) << made;
  EXPECT_FALSE(fs::exists(dir.path() / "pwned"));
}

TEST_F(LuaHostTest, OneStateIsUsedByOneThreadAtATime) {
  // A page event on another thread and main-thread tasks both touch globals; every use is
  // serialised, so the count is exact.
  const std::string page = dir.str() + "/plugin.lua";
  // n is a global of the host's one Lua state, so the page handler and the scripts run below add
  // to the same counter.
  std::ofstream(page)
      << "n = 0 on_ui_event('inc', function() for i = 1, 1000 do n = n + 1 end end)";
  std::string error;
  ASSERT_TRUE(host.LoadPageScript(page, error));
  std::thread events([&] {
    std::string e;
    for (int i = 0; i < 200; ++i) host.DispatchUiEvent("inc", "null", e);
  });
  // Both sides add 200 * 1000, which makes 400000. An increment reads and then writes n, so two
  // threads inside the state at once could lose some and leave the total short.
  for (int i = 0; i < 200; ++i) {
    ASSERT_TRUE(Run("host.defer(function() for i = 1, 1000 do n = n + 1 end end)"));
    host.RunPendingUiTasks();
  }
  events.join();
  // The loop drains and looks again, because a single pass is not assumed to have run every
  // deferred function.
  while (true) {
    host.RunPendingUiTasks();
    ASSERT_TRUE(Run("host.log(tostring(n))"));
    if (Last() == "400000") break;
  }
  EXPECT_EQ(Last(), "400000");
}

}  // namespace
