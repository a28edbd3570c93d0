/*
 * Gives Lua scripts the functions of host.tracker: two whole tracker runs, two track counts and
 * seven single steps. A run or step checks its callback, reads the settings table at argument 2
 * into the services' shared ScriptRunParams, and hands StartStepTask a work function holding its
 * own copy of them. A run initialises the shared settings first, while a step overwrites just the
 * keys it is given and so builds on what earlier calls left. RegisterTrackerApi binds all of them
 * from one table and adds the matching documentation entries.
 */
#include "plugins/lua_binding.h"
#include "plugins/lua_task.h"
#include "plugins/plugin_waiter.h"
#include "tracker/script_run_params.h"

namespace {

// Reads the keys of the synthetic tracker's table into params, in the documented order.
void ReadSyntheticKeys(lua_State* L, ScriptRunParams& p) {
  // A missing key keeps the value that InitScriptRunParams gave the field. A key of the wrong type
  // throws at once, when the fields read before it have already changed in the shared settings.
  ReadIntField(L, 2, "Sensitivity_Level", p.SensitivityLevel);
  ReadNumberField(L, 2, "MinImageShiftInPixels", p.MinImageShiftInPixels);
  ReadNumberField(L, 2, "AutoTimeoutInMinutes", p.AutoTimeoutInMinutes);
  ReadNumberField(L, 2, "MinMovementInPixels", p.MinMovementInPixels);
  ReadNumberField(L, 2, "MaxObjStreak", p.MaxObjStreak);
  ReadBoolField(L, 2, "Force_Granularity", p.ForceGranularity);
  ReadIntField(L, 2, "Granularity_Pct", p.GranularityPct);
  ReadBoolField(L, 2, "Enable_ClusterOperation", p.EnableClusterOperation);
  ReadBoolField(L, 2, "Enable_Multithreading", p.EnableMultithreading);
  ReadIntField(L, 2, "NumThreads", p.NumThreads);
  ReadBoolField(L, 2, "Limit_Speed", p.LimitSpeed);
  ReadNumberField(L, 2, "Speed_Start", p.SpeedStart);
  ReadNumberField(L, 2, "Speed_Stop", p.SpeedStop);
  ReadBoolField(L, 2, "Limit_PA", p.LimitPA);
  ReadNumberField(L, 2, "PA_Start", p.PAStart);
  ReadNumberField(L, 2, "PA_Stop", p.PAStop);
  ReadBoolField(L, 2, "Crop_Sch", p.CropSch);
  ReadIntField(L, 2, "Crop_Amount", p.CropAmount);
}

// The speed and PA keys fill the same members as in ReadSyntheticKeys; the sensitivity has a key
// and a member of its own.
void ReadFastKeys(lua_State* L, ScriptRunParams& p) {
  ReadIntField(L, 2, "Sensitivity_Mode", p.SensitivityMode);
  ReadBoolField(L, 2, "Limit_Speed", p.LimitSpeed);
  ReadNumberField(L, 2, "Speed_Start", p.SpeedStart);
  ReadNumberField(L, 2, "Speed_Stop", p.SpeedStop);
  ReadBoolField(L, 2, "Limit_PA", p.LimitPA);
  ReadNumberField(L, 2, "PA_Start", p.PAStart);
  ReadNumberField(L, 2, "PA_Stop", p.PAStop);
}

// The result refers to the services' own object, so what a caller writes stays for later calls.
// Without services the writes go to fallback, which must outlive the reference.
ScriptRunParams& Params(PluginLuaHost& host, ScriptRunParams& fallback) {
  return host.Services() ? host.Services()->RunParams() : fallback;
}

int RunTracker(lua_State* L, PluginLuaHost& host, bool synthetic) {
  // Checked first, so a call without a callback throws before any shared setting is touched.
  ArgFunction(L, 1, synthetic ? "synthetic" : "fast");
  // Without services the keys are still read and type-checked, into this scratch object; the
  // failure is reported later, by the work function.
  static thread_local ScriptRunParams unused;
  ScriptRunParams& params = Params(host, unused);
  // Has to come before the keys are read, or it would overwrite the script's values.
  InitScriptRunParams(params);
  if (lua_istable(L, 2)) {
    if (synthetic)
      ReadSyntheticKeys(L, params);
    else
      ReadFastKeys(L, params);
  }
  params.SyntheticRun = synthetic;
  // The work function gets this snapshot, so a later tracker call that changes the shared settings
  // cannot alter a run already started.
  const ScriptRunParams copy = params;
  // Ref keeps the callback in the Lua registry, since its stack slot is gone once this function
  // returns. The lambda holds host by reference, so the host must outlive the work.
  StartStepTask(host, host.Ref(L, 1), [&host, synthetic, copy]() -> PluginStepResult {
    if (!host.Services()) return {false, "Tracker failed"};
    return host.Services()->RunTracker(synthetic, copy, host.Waiter());
  });
  return 0;
}

int Synthetic(lua_State* L, PluginLuaHost& host) {
  return RunTracker(L, host, true);
}

int Fast(lua_State* L, PluginLuaHost& host) {
  return RunTracker(L, host, false);
}

// The count is the direct result of the call, with no task started; without services it is 0.
int CountSynthetic(lua_State* L, PluginLuaHost& host) {
  lua_pushinteger(L, host.Services() ? host.Services()->TrackCount(true) : 0);
  return 1;
}

int CountFast(lua_State* L, PluginLuaHost& host) {
  lua_pushinteger(L, host.Services() ? host.Services()->TrackCount(false) : 0);
  return 1;
}

// One instantiation per step. A LuaFunction is a plain pointer that cannot carry data, so the
// step's name travels as a template argument.
template <const char* Step>
int Step_(lua_State* L, PluginLuaHost& host) {
  ArgFunction(L, 1, Step);
  static thread_local ScriptRunParams unused;
  // No initialisation here, unlike RunTracker: after a step with Min_Track_Confidence = 3, a
  // following step without that key still passes 3.
  ScriptRunParams& p = Params(host, unused);
  if (lua_istable(L, 2)) {
    // As a string_view the name is compared by its text; == on the bare pointers would compare
    // addresses. Steps without a branch below ignore the table.
    const std::string_view step = Step;
    if (step == "perform_step_confidence") {
      ReadIntField(L, 2, "Min_Track_Confidence", p.MinTrackConfidence);
      ReadIntField(L, 2, "Num_Tracks_To_Verify", p.NumTracksToVerify);
    } else if (step == "perform_step_known_objects") {
      ReadIntField(L, 2, "Match_Type_FAST", p.MatchTypeFast);
      ReadNumberField(L, 2, "Match_Asteroid_Distance", p.MatchAsteroidDistance);
      ReadNumberField(L, 2, "Match_Asteroid_Speed", p.MatchAsteroidSpeed);
      ReadNumberField(L, 2, "Match_Asteroid_PA", p.MatchAsteroidPA);
    } else if (step == "perform_step_create_obs") {
      ReadBoolField(L, 2, "Create_Snapshots", p.CreateSnapshots);
      ReadIntField(L, 2, "Contrast_Level", p.ContrastLevel);
      ReadIntField(L, 2, "Intensity_Level", p.IntensityLevel);
    }
  }
  const ScriptRunParams copy = p;
  StartStepTask(host, host.Ref(L, 1), [&host, copy]() -> PluginStepResult {
    if (!host.Services()) return {false, std::string(Step) + " failed"};
    return host.Services()->RunTrackerStep(Step, copy, host.Waiter());
  });
  return 0;
}

// These are named arrays because a string literal cannot be a template argument itself. Each one
// supplies both the Lua name and the instantiation in kTracker, which keeps the two in step.
constexpr char kVerify[] = "perform_step_verify", kConfidence[] = "perform_step_confidence",
               kKnown[] = "perform_step_known_objects", kCreateObs[] = "perform_step_create_obs",
               kSaveTracks[] = "perform_step_save_tracks",
               kZeroMotion[] = "perform_step_save_zero_motion", kFinish[] = "perform_step_finish";

// The documentation entry copies these pointers and not the text, so they must point to strings
// that live as long as the host, as literals do.
struct TrackerEntry {
  const char* name;
  LuaFunction fn;
  const char* signature;
  const char* description;
};

constexpr TrackerEntry kTracker[] = {
    {"synthetic", Synthetic, "void synthetic(function callback)",
     "Operates the synthetic tracker on the active image set"},
    {"fast", Fast, "void fast(function callback)",
     "Operates the FAST tracker on the active image set"},
    {"get_num_tracks_synthetic", CountSynthetic, "int get_num_tracks_synthetic(function callback)",
     "Returns the number of tracks identified from the synthetic tracker"},
    {"get_num_tracks_fast", CountFast, "int get_num_tracks_fast(function callback)",
     "Returns the number of tracks identified from the FAST tracker"},
    {kVerify, Step_<kVerify>, "void perform_step_verify(function callback)",
     "Performs the verification step"},
    {kConfidence, Step_<kConfidence>, "void perform_step_confidence(function callback)",
     "Performs the confidence computation step"},
    {kKnown, Step_<kKnown>, "void perform_step_known_objects(function callback)",
     "Loads known objects for the returned track list"},
    {kCreateObs, Step_<kCreateObs>, "void perform_step_create_obs(function callback)",
     "Creates observations for each candidate track"},
    {kSaveTracks, Step_<kSaveTracks>, "void perform_step_save_tracks(function callback)",
     "Saves the track list"},
    {kZeroMotion, Step_<kZeroMotion>, "void perform_step_save_zero_motion(function callback)",
     "Saves the zero motion stacked image"},
    {kFinish, Step_<kFinish>, "void perform_step_finish(function callback)",
     "Generates completion files for the output directory"},
};

}  // namespace

// Expects the host table on top of the stack and leaves it there: each pass pushes the sub-table,
// binds one function into it and pops it.
void RegisterTrackerApi(lua_State* L, PluginLuaHost& host) {
  for (const TrackerEntry& e : kTracker) {
    PushSubTable(L, -1, "tracker");
    BindFunction(L, -1, e.name, e.fn, host);
    lua_pop(L, 1);
    host.AddDoc({"tracker", e.name, e.signature, "1.0", "13.0", e.description});
  }
}
