/*
 * Turns a script's call into an image-step request, runs it on a host worker and reports through
 * the script's callback. Each exported function hands StartImageStep its texts and a reader.
 * Readers other than ReadShuffle load the step's saved settings, lay the optional table over them
 * and return a step-specific request that converts to ImageStepRequest. Reading must finish on the
 * calling thread, because the worker is not given the Lua state L. The result then goes to
 * InvokeStepCallback with a text and, for some steps, a function that pushes one more value.
 */
#include "plugins/lua_api_image_steps.h"

#include "astrometry/align_settings.h"
#include "astrometry/plate_solve_settings.h"
#include "improc/debayer_settings.h"
#include "improc/drizzle_settings.h"
#include "improc/merge_settings.h"
#include "plugins/image_step_request.h"
#include "plugins/lua_binding.h"
#include "plugins/lua_task.h"

namespace {

// Argument 1 is the callback and argument 2 the settings table. lua_istable answers false for an
// argument that was not passed, so a call with the callback alone runs on the saved settings.
constexpr int kTable = 2;

// The flag and the path stay apart because readers use the pair in two ways: some collapse it to
// one string through ChosenFolder, others pass both on.
struct OutputFolder {
  bool override = false;
  std::string path;
};

// The output-folder pair of the step's table.
OutputFolder ReadOutputFolder(lua_State* L) {
  OutputFolder f;
  // Without a table the pair stays at false and an empty path, which every reader can pass on
  // unchanged.
  if (!lua_istable(L, kTable)) return f;
  ReadBoolField(L, kTable, "Override_Output_Dir", f.override);
  ReadStringField(L, kTable, "Path_Output_Dir", f.path);
  return f;
}

// The folder a step writes to when the script chose one; empty for the step's default.
std::string ChosenFolder(const OutputFolder& f) {
  // The path counts only together with the flag: override false with path "/out" gives an empty
  // string. Override true without a path gives the same, so the step cannot tell these two cases
  // apart.
  return f.override ? f.path : std::string();
}

bool HasTable(lua_State* L) {
  return lua_istable(L, kTable);
}

ScriptCalibrationRequest ReadCalibrate(lua_State* L) {
  ScriptCalibrationRequest r;
  CalibrationSettings& s = r.settings;
  // The saved values must be loaded before the table is read. Since s refers into the request,
  // loading them afterwards would overwrite what the script chose.
  LoadCalibrationSettings(s);
  if (HasTable(L)) {
    ReadStringField(L, kTable, "Path_Bias", s.biasPath);
    ReadStringField(L, kTable, "Path_Dark", s.darkPath);
    ReadStringField(L, kTable, "Path_Flat", s.flatPath);
    ReadIntField(L, kTable, "Mode_Bias", s.biasMode);
    ReadIntField(L, kTable, "Mode_Dark", s.darkMode);
    ReadIntField(L, kTable, "Mode_Flat", s.flatMode);
    ReadBoolField(L, kTable, "Calibrate_Dark", s.subtractBiasFromDark);
    ReadBoolField(L, kTable, "Scale_Dark", s.scaleDark);
    ReadBoolField(L, kTable, "Calibrate_Flat", s.calibrateFlat);
    ReadBoolField(L, kTable, "Apply_Pseudo_Flat", s.pseudoFlat);
    ReadBoolField(L, kTable, "Apply_Normalization", s.normalise);
    ReadBoolField(L, kTable, "Apply_Fix_Pixels", s.fixHotPixels);
    ReadBoolField(L, kTable, "Apply_Fix_Lines", s.fixRowsColumns);
    ReadBoolField(L, kTable, "Invert_Pixels", s.invertPixels);
    ReadBoolField(L, kTable, "Apply_Scale_ADU", s.applyScaling);
    ReadNumberField(L, kTable, "Scale_Factor_ADU", s.scalingFactor);
    ReadBoolField(L, kTable, "Apply_Pedestal_ADU", s.addPedestal);
    ReadNumberField(L, kTable, "Pedestal_Amount_ADU", s.pedestal);
  }
  r.outputFolder = ChosenFolder(ReadOutputFolder(L));
  return r;
}

ScriptResizeRequest ReadResize(lua_State* L) {
  ScriptResizeRequest r;
  ResizeSettings& s = r.settings;
  LoadResizeSettings(s);
  if (HasTable(L)) {
    ReadIntField(L, kTable, "Desired_Width", s.width);
    ReadIntField(L, kTable, "Desired_Height", s.height);
    ReadIntField(L, kTable, "Crop_Top", s.cropTop);
    ReadIntField(L, kTable, "Crop_Right", s.cropRight);
    ReadIntField(L, kTable, "Crop_Bottom", s.cropBottom);
    ReadIntField(L, kTable, "Crop_Left", s.cropLeft);
    ReadIntField(L, kTable, "Bin_Amount", s.binning, -1);
    ReadIntField(L, kTable, "Horz_Divisions", s.horizontalDivisions, -1);
    ReadIntField(L, kTable, "Vert_Divisions", s.verticalDivisions, -1);
    ReadBoolField(L, kTable, "Unit_Percent", s.unitPercent);
  }
  r.outputFolder = ChosenFolder(ReadOutputFolder(L));
  return r;
}

DebayerCallerRequest ReadDebayer(lua_State* L) {
  DebayerSettings saved;
  LoadDebayerSettings(saved);
  // The braced values go by position: pattern, output, method, folder, replace flag. Swapping two
  // of the ints would still compile, so keep this list in the member order of
  // DebayerCallerRequest.
  DebayerCallerRequest r{saved.pattern, saved.output, saved.method, {}, false};
  if (HasTable(L)) {
    ReadIntField(L, kTable, "Pattern", r.pattern);
    ReadIntField(L, kTable, "Output", r.output);
    ReadIntField(L, kTable, "Mode", r.method);
  }
  const OutputFolder f = ReadOutputFolder(L);
  // Flag and path travel separately here, so a path can be present while the flag is false.
  // Whoever uses the request has to test the flag, unlike with the single string of ChosenFolder.
  r.replaceFolder = f.override;
  r.outputFolder = f.path;
  return r;
}

// No output folder is read for this step, so Override_Output_Dir and Path_Output_Dir in its table
// have no effect.
PlateSolveOptions ReadPlateSolve(lua_State* L) {
  PlateSolveSettings saved;
  ReadPlateSolveSettings(saved);
  // The sixth value is inverted: the settings keep solveAll, the request wants onlyReference, so
  // solveAll true starts as onlyReference false. The table's Only_Reference already has the sense
  // of the request and is stored without inversion.
  PlateSolveOptions r{saved.scaleLower,   saved.scaleUpper,     saved.extractMode,
                      saved.downsample,   saved.refImageChoice, !saved.solveAll,
                      saved.narrowSearch, saved.searchRadius};
  if (HasTable(L)) {
    ReadNumberField(L, kTable, "Scale_Lower", r.scaleLower);
    ReadNumberField(L, kTable, "Scale_Upper", r.scaleUpper);
    ReadIntField(L, kTable, "Mode_Extraction", r.extractMode);
    ReadIntField(L, kTable, "Downsample", r.downsample);
    ReadIntField(L, kTable, "Reference_Image", r.refImageChoice);
    ReadBoolField(L, kTable, "Only_Reference", r.onlyReference);
    ReadBoolField(L, kTable, "Narrow_Search", r.narrowSearch);
    ReadNumberField(L, kTable, "Search_Radius", r.searchRadius);
  }
  return r;
}

ScriptAlignRequest ReadAlign(lua_State* L) {
  AlignSettings saved;
  LoadAlignSettings(saved);
  // The last two values hold the place of the folder pair, which is filled after the table fields.
  // The distortion flag stands right before the override flag, so mixing up these bools would
  // still compile.
  ScriptAlignRequest r{saved.interpolation, saved.method, saved.downsample,
                       saved.distortion,    false,        {}};
  if (HasTable(L)) {
    ReadIntField(L, kTable, "Interpolation", r.interpolation);
    ReadIntField(L, kTable, "Mode", r.method);
    ReadIntField(L, kTable, "Downsample", r.downsample);
    ReadBoolField(L, kTable, "Dist_Corr", r.distortion);
  }
  const OutputFolder f = ReadOutputFolder(L);
  r.overrideOutputFolder = f.override;
  r.outputFolder = f.path;
  return r;
}

DrizzleCallerRequest ReadDrizzle(lua_State* L) {
  DrizzleSettings saved;
  LoadDrizzleSettings(saved);
  // The folder comes before its flag here, the reverse of ScriptAlignRequest and MergeOptions.
  // Note also that the table's Output field lands in r.mode, not in the folder.
  DrizzleCallerRequest r{saved.reference, saved.method, saved.mode, saved.scale, {}, false};
  if (HasTable(L)) {
    ReadIntField(L, kTable, "Ref_Img", r.reference);
    ReadIntField(L, kTable, "Method", r.method);
    ReadIntField(L, kTable, "Output", r.mode);
    ReadIntField(L, kTable, "Scale", r.scale);
  }
  const OutputFolder f = ReadOutputFolder(L);
  r.overrideOutputFolder = f.override;
  r.outputFolder = f.path;
  return r;
}

EvalImagesSettings ReadEvaluate(lua_State* L) {
  EvalImagesSettings s = LoadEvalImagesSettings();
  if (HasTable(L)) {
    ReadNumberField(L, kTable, "T1_PS", s.T1_PS);
    ReadNumberField(L, kTable, "T2_PS", s.T2_PS);
    ReadNumberField(L, kTable, "T1_SM", s.T1_SM);
    ReadNumberField(L, kTable, "T2_SM", s.T2_SM);
    ReadNumberField(L, kTable, "T1_IS", s.T1_IS);
    ReadNumberField(L, kTable, "T2_IS", s.T2_IS);
    ReadBoolField(L, kTable, "Update_FITS_Header", s.Update_FITS_Header);
    ReadBoolField(L, kTable, "Allow_Abort", s.Allow_Abort);
    ReadBoolField(L, kTable, "Abort_PS", s.Abort_PS);
    ReadBoolField(L, kTable, "Abort_SM", s.Abort_SM);
    ReadBoolField(L, kTable, "Abort_IS", s.Abort_IS);
    ReadNumberField(L, kTable, "Target_SNR", s.Target_SNR);
  }
  ReadOutputFolder(L);  // read as the others are; the evaluation writes no images
  return s;
}

// Bridges a flag stored as a byte to ReadBoolField, which works on a bool. The local starts from
// the current byte, and the answer is written back as exactly 0 or 1, so a stored 2 does not
// survive the call. The index is fixed to kTable, so callers check HasTable first.
void ReadByteFlag(lua_State* L, const char* key, std::uint8_t& out) {
  bool value = out != 0;
  ReadBoolField(L, kTable, key, value);
  out = value ? 1 : 0;
}

TargetStepRequest ReadInjectTargets(lua_State* L) {
  TargetStepRequest r;
  TestTargetSettings& s = r.settings;
  LoadTestTargetSettings(s);
  if (HasTable(L)) {
    ReadIntField(L, kTable, "Motion_Type", s.UsePixelMovement);
    ReadNumberField(L, kTable, "Speed", s.Speed);
    ReadNumberField(L, kTable, "PA", s.PA);
    ReadIntField(L, kTable, "Pixels_X", s.PixelsX);
    ReadIntField(L, kTable, "Pixels_Y", s.PixelsY);
    ReadNumberField(L, kTable, "Target_SNR", s.SNR);
    ReadNumberField(L, kTable, "Target_FWHM", s.FWHM);
    ReadByteFlag(L, "Unit_Pixels_FWHM", s.FwhmInPixels);
    ReadIntField(L, kTable, "Num_Tgts_X", s.NumX);
    ReadIntField(L, kTable, "Num_Tgts_Y", s.NumY);
    ReadIntField(L, kTable, "Spacing_X", s.SpacingX);
    ReadIntField(L, kTable, "Spacing_Y", s.SpacingY);
    ReadNumberField(L, kTable, "Pct_Offset_X", s.OffsetX);
    ReadNumberField(L, kTable, "Pct_Offset_Y", s.OffsetY);
    ReadByteFlag(L, "Simulate_Streak", s.SimulateStreak);
  }
  r.outputFolder = ChosenFolder(ReadOutputFolder(L));
  return r;
}

// The folder is the only thing a script can set for this step; no saved settings are loaded.
ShuffleStepRequest ReadShuffle(lua_State* L) {
  return {ChosenFolder(ReadOutputFolder(L))};
}

MergeOptions ReadMerge(lua_State* L) {
  MergeSettings saved;
  LoadMergeSettings(saved);
  // Only maxDeltaTime has a saved value to start from; the folder pair comes from the table alone.
  MergeOptions r{saved.maxDeltaTime, false, {}};
  if (HasTable(L)) ReadNumberField(L, kTable, "MaxDeltaTimeInSec", r.maxDeltaTime);
  const OutputFolder f = ReadOutputFolder(L);
  r.overrideOutputFolder = f.override;
  r.outputFolder = f.path;
  return r;
}

// Leaves one new table on the stack, numbered from 1 as Lua sequences are: two folders become t[1]
// and t[2]. No folders give an empty table, not nil, so a script can loop over it without a check.
void PushFolders(lua_State* L, const std::vector<std::string>& folders) {
  lua_createtable(L, static_cast<int>(folders.size()), 0);
  lua_Integer i = 1;
  for (const std::string& f : folders) {
    lua_pushlstring(L, f.data(), f.size());
    // The string just pushed is on top, so the table is at -2; lua_rawseti pops the string and
    // brings the table back to the top for the next round.
    lua_rawseti(L, -2, i++);
  }
}

// Expects the target table on top of the stack and leaves it there: the push moves it to -2, and
// lua_setfield pops the value again. SetBool works the same way.
void SetNumber(lua_State* L, const char* key, double value) {
  lua_pushnumber(L, value);
  lua_setfield(L, -2, key);
}

void SetBool(lua_State* L, const char* key, bool value) {
  lua_pushboolean(L, value);
  lua_setfield(L, -2, key);
}

void PushEvaluation(lua_State* L, const EvaluationTable& t) {
  // The 12 reserves room for the nine numbers and three flags below. It is only a size hint, so a
  // further field would still be stored.
  lua_createtable(L, 0, 12);
  SetNumber(L, "center_ra", t.centerRa);
  SetNumber(L, "center_dec", t.centerDec);
  SetNumber(L, "width_arcmin", t.widthArcmin);
  SetNumber(L, "height_arcmin", t.heightArcmin);
  SetNumber(L, "diag_arcmin", t.diagArcmin);
  SetNumber(L, "limiting_mag", t.limitingMag);
  SetNumber(L, "median_snr", t.medianSnr);
  SetNumber(L, "median_fwhm", t.medianFwhm);
  SetNumber(L, "median_residual", t.medianResidual);
  SetBool(L, "passed_plate_residuals", t.passedPlateResiduals);
  SetBool(L, "passed_match_star_pct", t.passedMatchStarPct);
  SetBool(L, "passed_image_shift", t.passedImageShift);
}

// Selects the extra value a step passes to its callback; with kNone the push function stays empty.
enum class Third { kNone, kFolders, kEvaluation };

// The worker copies this struct and reads it after the starting call has returned, so the pointers
// must refer to text that lives that long. The string literals used below do.
struct StepTexts {
  const char* name;
  const char* done;
  const char* failed;
  Third third;
};

// Reads the request on the calling thread (a reader error starts nothing), then runs the step on
// a worker of the host and queues the callback with the step's texts and its third value.
template <typename Read>
int StartImageStep(lua_State* L, PluginLuaHost& host, const StepTexts& texts, Read read) {
  ArgFunction(L, 1, texts.name);
  // The reader's return type must convert to ImageStepRequest. It is read before the callback is
  // referenced, so a reader that throws leaves no reference behind.
  ImageStepRequest request = read(L);
  LuaCbHolder callback = host.Ref(L, 1);
  // The host is captured by reference and must outlive the worker; the rest is copied or moved in
  // because this function returns while the step may still run. The lambda is mutable so that the
  // callback can be moved out of it.
  host.StartWorker([&host, texts, callback = std::move(callback),
                    request = std::move(request)]() mutable {
    PluginServices* services = host.Services();
    // RunImageStep is not told the step's name, so the request itself has to identify the step.
    // Without services a default result stands in, and the callback is still invoked.
    const ImageStepResult result = services ? services->RunImageStep(request) : ImageStepResult{};
    LuaPush third;
    // The push function receives its own Lua state S and may run after this worker body has ended,
    // so it holds a copy of the data instead of a reference to result. The choice depends on
    // texts.third alone: a failed resize also passes its folder table.
    if (texts.third == Third::kFolders)
      third = [folders = result.folders](lua_State* S) { PushFolders(S, folders); };
    else if (texts.third == Third::kEvaluation)
      third = [table = result.evaluation](lua_State* S) { PushEvaluation(S, table); };
    InvokeStepCallback(host, std::move(callback), result.ok, result.ok ? texts.done : texts.failed,
                       std::move(third));
  });
  return 0;
}

}  // namespace

// Like the other entry points, returns no values to the script; success or failure arrives only
// through the callback.
int LuaCalibrate(lua_State* L, PluginLuaHost& host) {
  return StartImageStep(L, host,
                        {"calibrate", "Calibration completed.", "Calibration failed", Third::kNone},
                        ReadCalibrate);
}

int LuaDebayer(lua_State* L, PluginLuaHost& host) {
  return StartImageStep(L, host, {"debayer", "Debayer completed.", "Debayer failed", Third::kNone},
                        ReadDebayer);
}

// Passes the folders of the result as the third callback value, which the script can use to find
// the output.
int LuaResize(lua_State* L, PluginLuaHost& host) {
  return StartImageStep(L, host, {"resize", "Resize completed.", "Resize failed", Third::kFolders},
                        ReadResize);
}

int LuaPlateSolve(lua_State* L, PluginLuaHost& host) {
  return StartImageStep(
      L, host, {"plate_solve", "Plate solve completed.", "Plate solve failed", Third::kNone},
      ReadPlateSolve);
}

int LuaAlign(lua_State* L, PluginLuaHost& host) {
  return StartImageStep(L, host,
                        {"align", "Align images completed.", "Align images failed", Third::kNone},
                        ReadAlign);
}

int LuaDrizzle(lua_State* L, PluginLuaHost& host) {
  return StartImageStep(
      L, host, {"drizzle", "Drizzle images completed.", "Drizzle images failed", Third::kNone},
      ReadDrizzle);
}

// Passes the evaluation table as the third callback value, with the fields set in PushEvaluation.
int LuaEvaluate(lua_State* L, PluginLuaHost& host) {
  return StartImageStep(
      L, host,
      {"evaluate", "Evaluate images completed.", "Evaluate images failed", Third::kEvaluation},
      ReadEvaluate);
}

int LuaInjectTargets(lua_State* L, PluginLuaHost& host) {
  return StartImageStep(
      L, host,
      {"inject_targets", "Target injection completed.", "Target injection failed", Third::kNone},
      ReadInjectTargets);
}

int LuaShuffle(lua_State* L, PluginLuaHost& host) {
  return StartImageStep(L, host, {"shuffle", "Shuffle completed.", "Shuffle failed", Third::kNone},
                        ReadShuffle);
}

int LuaMerge(lua_State* L, PluginLuaHost& host) {
  return StartImageStep(L, host, {"merge", "Merge completed.", "Merge failed", Third::kNone},
                        ReadMerge);
}
