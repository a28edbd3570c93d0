#include <chrono>

#include "foundation/paths.h"
#include "foundation/utf16_text.h"
#include "plugins/lua_api.h"
#include "plugins/lua_binding.h"
#include "plugins/lua_host.h"
#include "plugins/plugin.h"
#include "plugins/plugin_services.h"

namespace {

std::string Slashes(std::string text) {
  for (char& c : text)
    if (c == '\\') c = '/';
  return text;
}

void PushText(lua_State* L, std::string_view text) {
  lua_pushlstring(L, text.data(), text.size());
}

int GetVersion(lua_State* L, PluginLuaHost&) {
  lua_pushinteger(L, kVarnuVersionNumber);
  return 1;
}

int ObservatoryById(lua_State* L, PluginLuaHost& host) {
  const int id = ArgInt(L, 1, "set_active_observatory_by_id");
  lua_pushboolean(L, host.Services() && host.Services()->SelectObservatory(id, {}, {}));
  return 1;
}

int ObservatoryByCode(lua_State* L, PluginLuaHost& host) {
  const std::string code = ArgString(L, 1, "set_active_observatory_by_obs_code");
  lua_pushboolean(L, host.Services() && host.Services()->SelectObservatory(-1, code, {}));
  return 1;
}

int ObservatoryByLabel(lua_State* L, PluginLuaHost& host) {
  const std::u16string label = Utf8ToUtf16(ArgString(L, 1, "set_active_observatory_by_label"));
  lua_pushboolean(L, host.Services() && host.Services()->SelectObservatory(-1, {}, label));
  return 1;
}

int Add(lua_State* L, PluginLuaHost&) {
  lua_pushnumber(L, ArgNumber(L, 1, "add") + ArgNumber(L, 2, "add"));
  return 1;
}

int Subtract(lua_State* L, PluginLuaHost&) {
  const double a = ArgNumber(L, 1, "subtract"), b = ArgNumber(L, 2, "subtract");
  lua_pushnumber(L, a - b);
  return 1;
}

int Sleep(lua_State* L, PluginLuaHost& host) {
  const double ms = ArgNumber(L, 1, "sleep");
  // A negative or not-a-number time sleeps not at all; a day at most; an interrupt wakes it.
  if (!(ms >= 1.0)) return 0;
  LuaCore& core = *host.Core();
  std::unique_lock lock(core.wakeMutex);
  const auto time = std::chrono::milliseconds(static_cast<long long>(std::min(ms, 86400000.0)));
  if (core.wake.wait_for(lock, time, [&] { return core.interrupts > 0; }))
    throw LuaError("script interrupted");
  return 0;
}

int Log(lua_State* L, PluginLuaHost& host) {
  const std::string text = ArgString(L, 1, "log");
  if (host.Services()) host.Services()->Log(text);
  return 0;
}

int MsgBox(lua_State* L, PluginLuaHost& host) {
  const std::string text = ArgString(L, 1, "msgbox"), caption = ArgString(L, 2, "msgbox");
  if (host.Services()) host.Services()->MessageBox(text, caption.empty() ? "Varnu" : caption);
  return 0;
}

int PathScript(lua_State* L, PluginLuaHost& host) {
  PushText(L, Slashes(host.ScriptPath()));
  return 1;
}

int DirScript(lua_State* L, PluginLuaHost& host) {
  std::string dir = Slashes(GetDirectoryPart(host.ScriptPath()));
  if (!dir.empty() && dir.back() != '/') dir += '/';
  PushText(L, dir);
  return 1;
}

int Exit(lua_State*, PluginLuaHost& host) {
  if (host.Services()) host.Services()->Exit();
  std::exit(0);
}

int ParentDir(lua_State* L, PluginLuaHost&) {
  std::string dir = Slashes(ArgString(L, 1, "get_parent_dir"));
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  const std::size_t slash = dir.rfind('/');
  std::string out;
  if (!dir.empty() && slash != std::string::npos && dir.size() > 1)
    out = slash == 0 ? "/" : dir.substr(0, slash) + "/";
  PushText(L, out);
  return 1;
}

// host.defer(fn): fn runs later on the main thread.
int Defer(lua_State* L, PluginLuaHost& host) {
  ArgFunction(L, 1, "defer");
  LuaCbHolder fn = host.Ref(L, 1);
  host.PostUiTask([&host, fn] {
    std::lock_guard lock(fn->Core()->mutex);
    lua_State* S = fn->Core()->L;
    if (!S) return;
    fn->Push(S);
    std::string error;
    if (!ProtectedCall(S, 0, 0, error)) host.Debug("host.defer error: " + error + "\n");
  });
  return 0;
}

// host.resume_coroutine(co, a, b, c): co resumes later on the main thread with a, b, c.
int ResumeCoroutine(lua_State* L, PluginLuaHost& host) {
  if (lua_type(L, 1) != LUA_TTHREAD)
    throw LuaError("bad argument #1 to 'resume_coroutine' (coroutine expected)");
  lua_settop(L, 4);
  auto co = host.Ref(L, 1);
  auto a = host.Ref(L, 2), b = host.Ref(L, 3), c = host.Ref(L, 4);
  host.PostUiTask([&host, co, a, b, c] {
    std::lock_guard lock(co->Core()->mutex);
    lua_State* S = co->Core()->L;
    if (!S) return;
    co->Push(S);
    lua_State* thread = lua_tothread(S, -1);
    lua_pop(S, 1);
    if (!thread || lua_status(thread) != LUA_YIELD) {
      host.Debug("lua_resume error: cannot resume non-suspended coroutine\n");
      return;
    }
    a->Push(thread);
    b->Push(thread);
    c->Push(thread);
    int results = 0;
    const int status = lua_resume(thread, S, 3, &results);
    if (status != LUA_OK && status != LUA_YIELD) {
      const bool text = lua_type(thread, -1) == LUA_TSTRING || lua_type(thread, -1) == LUA_TNUMBER;
      host.Debug("lua_resume error: " + (text ? ErrorText(thread, -1) : "<non-string>") + "\n");
      lua_pop(thread, 1);
    } else {
      lua_pop(thread, results);
    }
  });
  return 0;
}

struct CoreEntry {
  const char* name;
  LuaFunction fn;
  const char* signature;
  const char* description;
};

constexpr CoreEntry kCore[] = {
    {"get_version", GetVersion, "int get_version()",
     "Returns the Varnu version identifier (1100 = v1.1)"},
    {"set_active_observatory_by_id", ObservatoryById, "bool set_active_observatory_by_id()",
     "Sets the active observatory by identifier"},
    {"set_active_observatory_by_obs_code", ObservatoryByCode,
     "bool set_active_observatory_by_obs_code()", "Sets the active observatory by MPC code"},
    {"set_active_observatory_by_label", ObservatoryByLabel,
     "bool set_active_observatory_by_label()", "Sets the active observatory by label"},
    {"add", Add, "double add()", "Returns the sum of two numbers"},
    {"subtract", Subtract, "double subtract()", "Returns the difference of two numbers"},
    {"sleep", Sleep, "void sleep(double)", "Sleeps for specified number of milliseconds"},
    {"log", Log, "void log(msg)", "Prints a message to the log window"},
    {"msgbox", MsgBox, "void msgbox(text, caption)",
     "Displays a message box with the supplied text and caption"},
    {"get_path_script", PathScript, "string get_path_script()",
     "Returns the full path to the current script file"},
    {"get_dir_script", DirScript, "string get_dir_script()",
     "Returns the full path to the directory containing the current script"},
    {"exit", Exit, "void exit()", "Quits the current Varnu instance"},
    {"get_parent_dir", ParentDir, "string get_parent_dir(string input_dir)",
     "Returns the full path to the parent directory"},
};

int UiDomGet(lua_State* L, PluginLuaHost& host) {
  const std::string s = ArgString(L, 1, "dom_get"), p = ArgString(L, 2, "dom_get");
  const PageBindings b = host.Bindings();
  if (!b.domGet) throw LuaError("dom_get not bound");
  PushText(L, b.domGet(s, p));
  return 1;
}

int UiDomSet(lua_State* L, PluginLuaHost& host) {
  const std::string s = ArgString(L, 1, "dom_set"), p = ArgString(L, 2, "dom_set"),
                    v = ArgString(L, 3, "dom_set");
  const PageBindings b = host.Bindings();
  if (!b.domSet) throw LuaError("dom_set not bound");
  b.domSet(s, p, v);
  return 0;
}

int UiEmit(lua_State* L, PluginLuaHost& host) {
  const std::string e = ArgString(L, 1, "emit"), p = ArgString(L, 2, "emit");
  const PageBindings b = host.Bindings();
  if (!b.uiEmit) throw LuaError("ui_emit not bound");
  b.uiEmit(e, p);
  return 0;
}

}  // namespace

void RegisterCoreApi(lua_State* L, PluginLuaHost& host) {
  BindFunction(L, -1, "defer", Defer, host);
  BindFunction(L, -1, "resume_coroutine", ResumeCoroutine, host);
  for (const CoreEntry& e : kCore) {
    BindFunction(L, -1, e.name, e.fn, host);
    host.AddDoc({"core", e.name, e.signature, "1.0", "13.0", e.description});
  }
}

void RegisterUiApi(lua_State* L, PluginLuaHost& host) {
  lua_newtable(L);
  BindFunction(L, -1, "dom_get", UiDomGet, host);
  BindFunction(L, -1, "dom_set", UiDomSet, host);
  BindFunction(L, -1, "emit", UiEmit, host);
  lua_setfield(L, -2, "ui");
}

void InvokeStepCallback(PluginLuaHost& host, std::shared_ptr<LuaRef> callback, bool ok,
                        std::string text) {
  InvokeStepCallback(host, std::move(callback), ok, std::move(text), {});
}

void InvokeStepCallback(PluginLuaHost& host, std::shared_ptr<LuaRef> callback, bool ok,
                        std::string text, LuaPush third) {
  if (!callback) return;
  host.PostUiTask([&host, callback, ok, text, third] {
    std::lock_guard lock(callback->Core()->mutex);
    lua_State* L = callback->Core()->L;
    if (!L) return;
    callback->Push(L);
    lua_pushboolean(L, ok);
    lua_pushlstring(L, text.data(), text.size());
    if (third) third(L);
    std::string error;
    if (!ProtectedCall(L, third ? 3 : 2, 0, error)) {
      host.Debug("Lua callback error: " + error + "\n");
      if (host.Services()) host.Services()->Log("Lua callback error: " + error);
    }
  });
}
