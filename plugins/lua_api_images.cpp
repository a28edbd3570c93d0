/*
 * Provides the script functions of the "images" table and registers them together with their
 * documentation. Simple queries answer at once from the host's services, with nil or 0 when there
 * is nothing to report. Longer operations check their callback and read their arguments on the
 * calling thread, then give StartStepTask a function that does the work and returns a success flag
 * and a text. These functions ask the host for its services again when they run, so the pointer
 * may be null at either point. The table kImages ties names, functions and documentation together,
 * and RegisterImagesApi walks through it.
 */
#include <filesystem>

#include "foundation/paths.h"
#include "platform/process.h"
#include "plugins/larson_sekanina.h"
#include "plugins/lua_api_image_steps.h"
#include "plugins/lua_binding.h"
#include "plugins/lua_task.h"
#include "tracker/script_run_params.h"

namespace {

// Takes the text by value and edits that copy, so the caller's path is untouched: C:\a\b becomes
// C:/a/b.
std::string Slashes(std::string text) {
  for (char& c : text)
    if (c == '\\') c = '/';
  return text;
}

PluginServices* Services(PluginLuaHost& host) {
  return host.Services();
}

int GetCount(lua_State* L, PluginLuaHost& host) {
  lua_pushinteger(L, Services(host) ? Services(host)->ImageCount() : 0);
  return 1;
}

int GetDirImages(lua_State* L, PluginLuaHost& host) {
  const auto paths = Services(host) ? Services(host)->ImagePaths() : std::vector<std::string>{};
  // This check must come before paths.front(), which is undefined on an empty vector. It also
  // covers absent services, which yield an empty list.
  if (paths.empty()) {
    lua_pushnil(L);
    return 1;
  }
  // Only the first image decides the directory; images from other folders are not considered. Its
  // path is cut to 4095 characters before the directory is taken from it.
  std::string dir = Slashes(GetDirectoryPart(paths.front().substr(0, 4095)));
  // Makes sure that a script can append a file name directly: "/data/set" becomes "/data/set/". An
  // empty directory stays empty, because adding a slash would turn it into the root.
  if (!dir.empty() && dir.back() != '/') dir += '/';
  lua_pushlstring(L, dir.data(), dir.size());
  return 1;
}

int GetPathImage(lua_State* L, PluginLuaHost& host) {
  const int index = ArgInt(L, 1, "get_path_image");
  const auto paths = Services(host) ? Services(host)->ImagePaths() : std::vector<std::string>{};
  // Indexes start at 0, unlike Lua sequences: with three images 0 to 2 are valid, while -1 and 3
  // give nil. The negative test has to come before the cast to size_t, which would turn -1 into a
  // huge index.
  if (index < 0 || index >= static_cast<int>(paths.size())) {
    lua_pushnil(L);
    return 1;
  }
  const std::string path = Slashes(paths[static_cast<std::size_t>(index)].substr(0, 4095));
  lua_pushlstring(L, path.data(), path.size());
  return 1;
}

// Checks argument 1 before taking the reference. Callers evaluate this before StartStepTask is
// entered, so a call without a function fails under its own name and starts no task.
LuaCbHolder Callback(lua_State* L, PluginLuaHost& host, const char* name) {
  ArgFunction(L, 1, name);
  return host.Ref(L, 1);
}

int Load(lua_State* L, PluginLuaHost& host) {
  StartStepTask(host, Callback(L, host, "load"), [&host]() -> PluginStepResult {
    PluginServices* s = host.Services();
    // The count is tested when the task runs, not when the script calls, so it reflects the list
    // at that time. The result of LoadImages is passed on with its own text.
    if (!s || s->ImageCount() == 0) return {false, "No images."};
    return s->LoadImages();
  });
  return 0;
}

int Save(lua_State* L, PluginLuaHost& host) {
  LuaCbHolder cb = Callback(L, host, "save");
  // Read here because the task has no access to L. Lua's truth rules apply: a missing argument or
  // nil means false, but the number 0 counts as true.
  const bool removeWcs = lua_toboolean(L, 2) != 0;
  StartStepTask(host, cb, [&host, removeWcs]() -> PluginStepResult {
    const bool ok = host.Services() && host.Services()->SaveImages(removeWcs);
    return {ok, ok ? "Save completed." : "Save failed"};
  });
  return 0;
}

// Reports completion in every case, also when there are no services and nothing was done.
int Cleanup(lua_State* L, PluginLuaHost& host) {
  StartStepTask(host, Callback(L, host, "cleanup"), [&host]() -> PluginStepResult {
    if (host.Services()) host.Services()->Cleanup();
    return {true, "Cleanup completed."};
  });
  return 0;
}

int ResetFileList(lua_State* L, PluginLuaHost& host) {
  LuaCbHolder cb = Callback(L, host, "reset_file_list");
  // Same truth rules as in Save: leaving the argument out keeps clear at false, while 0 sets it to
  // true.
  const bool clear = lua_toboolean(L, 2) != 0;
  StartStepTask(host, cb, [&host, clear]() -> PluginStepResult {
    if (host.Services()) host.Services()->ResetFileList(clear);
    return {true, "ResetFileList completed."};
  });
  return 0;
}

int AddOutput(lua_State* L, PluginLuaHost& host) {
  StartStepTask(host, Callback(L, host, "add_output"), [&host]() -> PluginStepResult {
    const bool ok = host.Services() && host.Services()->AddOutput();
    return {ok, ok ? "Add completed." : "Add failed"};
  });
  return 0;
}

// Length of one wait in milliseconds. It bounds how long an interrupt can go unnoticed in
// RunScriptOnDir; a larger value means fewer wake-ups but a slower reaction.
constexpr int kInterruptLookMs = 100;

// Starts the program itself on the folder in mode 17 and waits for it to end: an argument
// vector, no batch file and no shell.
int RunScriptOnDir(lua_State* L, PluginLuaHost& host) {
  // Blocks the calling script until the child ends, unlike the functions that take a callback. All
  // three arguments are checked before anything is started.
  const std::string script = ArgString(L, 1, "run_script_on_dir");
  const std::string dir = ArgString(L, 2, "run_script_on_dir");
  const int mode = ArgInt(L, 3, "run_script_on_dir");
  if (!host.Services()) return 0;
  const std::string exe = host.Services()->ExecutablePath();
  // The order differs from the script's call: the script passes script, folder, mode, while the
  // child gets 17, mode, script, folder. Each element stays one argument, so a folder name with
  // spaces needs no quoting here.
  const std::vector<std::string> args{"17", std::to_string(mode), script, dir};
  platform::Process child = platform::Process::Start(exe, args);
  if (!child.started()) {
    host.Services()->Log("Unable to start '" + exe + "': " + child.error());
    // A failed start is only logged. The script gets no return value in this case or after a
    // finished run, so it cannot tell the two apart.
    return 0;
  }
  // An interrupt (its window closes, the program ends) stops the wait; the run goes on alone.
  while (!child.Wait(kInterruptLookMs)) {
    if (host.Interrupted()) {
      // Detach comes before the throw because unwinding destroys child, and the run is meant to go
      // on without this process object.
      child.Detach();
      throw LuaError("script interrupted");
    }
  }
  return 0;
}

// Answers 0 without services, which a script cannot distinguish from a crosshair at 0.
int CrosshairX(lua_State* L, PluginLuaHost& host) {
  lua_pushinteger(L, host.Services() ? host.Services()->Crosshair().first : 0);
  return 1;
}

int CrosshairY(lua_State* L, PluginLuaHost& host) {
  lua_pushinteger(L, host.Services() ? host.Services()->Crosshair().second : 0);
  return 1;
}

int ResetView(lua_State*, PluginLuaHost& host) {
  if (host.Services()) host.Services()->ResetView();
  return 0;
}

int LarsonSekanina(lua_State* L, PluginLuaHost& host) {
  // Without a table in argument 2 the call ends silently: no error, no filter and no callback.
  if (!lua_istable(L, 2)) return 0;
  LarsonSekaninaSettings s;
  ReadStringField(L, 2, "PluginName", s.pluginName);
  ReadIntField(L, 2, "PluginID", s.pluginId);
  ReadStringField(L, 2, "val_ls_mode", s.mode);
  ReadNumberField(L, 2, "val_radial_shift", s.radialShift);
  ReadNumberField(L, 2, "val_rotational_shift", s.rotation);
  ReadBoolField(L, 2, "val_auto_center", s.autoCenter);
  ReadIntField(L, 2, "val_pos_center_x", s.centerX);
  ReadIntField(L, 2, "val_pos_center_y", s.centerY);
  // The callback is optional here, so this function does not go through Callback. With one, the
  // outcome is reported like that of other steps; when it is missing or nil, the outcome goes out
  // as a host message instead.
  if (!lua_isnoneornil(L, 1)) {
    StartStepTask(host, host.Ref(L, 1), [&host, s]() -> PluginStepResult {
      const bool ok = host.Services() && ApplyLarsonSekanina(*host.Services(), s);
      return {ok, ok ? "LarsonSekanina completed." : "LarsonSekanina failed"};
    });
    return 0;
  }
  // The settings are captured by value because s is gone once this function returns. Without
  // services the worker ends without a message, as there is nothing to send it through.
  host.StartWorker([&host, s] {
    PluginServices* services = host.Services();
    if (!services) return;
    const bool ok = ApplyLarsonSekanina(*services, s);
    // The plugin name and ID from the script's table address the message, so they matter only on
    // this path. The text is OK or Error.
    services->SendHostMessage(
        s.pluginName, s.pluginId,
        std::string("<type>toast</type><msg>") + (ok ? "OK" : "Error") + "</msg>");
  });
  return 0;
}

int OpenImgViewer(lua_State* L, PluginLuaHost& host) {
  StartStepTask(host, Callback(L, host, "open_img_viewer"), [&host]() -> PluginStepResult {
    if (host.Services()) host.Services()->OpenViewer(host.Waiter());
    return {true, "Open Image Viewer Completed."};
  });
  return 0;
}

int LoadKnownObjects(lua_State* L, PluginLuaHost& host) {
  LuaCbHolder cb = Callback(L, host, "load_known_objects");
  std::string csv;
  // Without a table csv stays empty and is passed on that way. The captured copy keeps the value
  // available to the task.
  if (lua_istable(L, 2)) ReadStringField(L, 2, "Path_Output_CSV", csv);
  StartStepTask(host, cb, [&host, csv]() -> PluginStepResult {
    const bool ok = host.Services() && host.Services()->LoadKnownObjects(csv, host.Waiter());
    return {ok, ok ? "Load Known Objects Completed." : "Load Known Objects failed"};
  });
  return 0;
}

// The path reaches the task through RunParams, not through a capture, so the record has to be
// updated before StartStepTask is called.
int AttachEphemeris(lua_State* L, PluginLuaHost& host) {
  LuaCbHolder cb = Callback(L, host, "attach_ephemeris");
  if (lua_istable(L, 2) && host.Services()) {
    // The path stays in the record for later calls without a table.
    std::string path = host.Services()->RunParams().ObsFilePath;
    ReadStringField(L, 2, "Path_Observations_File", path);
    host.Services()->RunParams().ObsFilePath = path;
  }
  StartStepTask(host, cb, [&host]() -> PluginStepResult {
    const bool ok = host.Services() && host.Services()->AttachEphemeris(host.Waiter());
    return {ok, ok ? "AttachEphemeris completed." : "AttachEphemeris failed"};
  });
  return 0;
}

// One row of the registration table. The pointers refer to string literals, so a row owns nothing.
// The flag newer only selects the version texts in the documentation and does not affect whether
// the function is bound.
struct ImageEntry {
  const char* name;
  LuaFunction fn;
  const char* signature;
  const char* description;
  bool newer;
};

// Adding a row both binds and documents a function; no other list has to be kept in step. Rows are
// documented in this order.
constexpr ImageEntry kImages[] = {
    {"get_count", GetCount, "int get_count()", "Returns the number of loaded images", false},
    {"run_script_on_dir", RunScriptOnDir,
     "void run_script_on_dir(path_script, path_dir, bkgnd_mode)",
     "Spawns a new Varnu instance to run a specified script on a specified directory of images.",
     false},
    {"load", Load, "void load(function callback)", "Loads the images into memory", false},
    {"save", Save, "void save(function callback, bool remove_wcs)", "Saves the images to disk",
     false},
    {"cleanup", Cleanup, "void cleanup(function callback)", "Performs cleanup of image processing",
     false},
    {"reset_file_list", ResetFileList, "void reset_file_list(function callback, bool clear_list)",
     "Resets image list", false},
    {"add_output", AddOutput, "void add_output(function callback)", "Adds output images", false},
    {"calibrate", LuaCalibrate, "void calibrate(function callback)",
     "Performs calibration on the active image set", false},
    {"debayer", LuaDebayer, "void debayer(function callback)",
     "Performs debayer on the active image set", false},
    {"resize", LuaResize, "void resize(function callback)",
     "Performs resizing on the active image set", false},
    {"plate_solve", LuaPlateSolve, "void plate_solve(function callback)",
     "Plate solves the active image set: the solution is written into the header of each of "
     "its image files (the pixels stay as they are)",
     false},
    {"align", LuaAlign, "void align(function callback)", "Aligns the active image set", false},
    {"drizzle", LuaDrizzle, "void drizzle(function callback)",
     "Performs drizzle on the active image set", false},
    {"evaluate", LuaEvaluate, "void evaluate(function callback)", "Evaluates the active image set",
     false},
    {"inject_targets", LuaInjectTargets, "void inject_targets(function callback)",
     "Injects targets into the active image set", false},
    {"shuffle", LuaShuffle, "void shuffle(function callback)", "Shuffles the active image set",
     false},
    {"merge", LuaMerge, "void merge(function callback)", "Merges the active image set", false},
    {"get_dir_images", GetDirImages, "string get_dir_images()",
     "Returns the full path to the directory containing the active image set", false},
    {"get_path_image", GetPathImage, "string get_path_image(int idx_img)",
     "Returns the full path to the image associated with the given zero-based index", false},
    {"attach_ephemeris", AttachEphemeris, "void attach_ephemeris(function callback)",
     "Attaches ephemeris to the active image set based on the supplied observations file", false},
    {"larson_sekanina", LarsonSekanina, "void larson_sekanina(function callback)",
     "Applies Larson-Sekanina filter to the active image set", false},
    {"get_crosshair_x", CrosshairX, "int get_crosshair_x()",
     "Return X coordinate of current crosshair location", false},
    {"get_crosshair_y", CrosshairY, "int get_crosshair_y()",
     "Return Y coordinate of current crosshair location", false},
    {"reset_view", ResetView, "void reset_view()", "Resets the current view in the Image Viewer",
     false},
    {"open_img_viewer", OpenImgViewer, "void open_img_viewer(function callback)",
     "Opens the Image Viewer", true},
    {"load_known_objects", LoadKnownObjects, "void load_known_objects(function callback)",
     "Loads Known Objects in the Active Image", true},
};

}  // namespace

void RegisterImagesApi(lua_State* L, PluginLuaHost& host) {
  for (const ImageEntry& e : kImages) {
    // Expects the parent table on top of the stack. The pop below uncovers it again after each
    // row; without it the next round would look for "images" inside "images".
    PushSubTable(L, -1, "images");
    BindFunction(L, -1, e.name, e.fn, host);
    lua_pop(L, 1);
    // A row with newer set is documented with 1.2 and 13.5.1, any other with 1.0 and 13.0.
    host.AddDoc({"images", e.name, e.signature, e.newer ? "1.2" : "1.0",
                 e.newer ? "13.5.1" : "13.0", e.description});
  }
}
