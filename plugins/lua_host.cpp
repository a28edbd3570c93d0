/*
 * Runs the sandboxed Lua state of one plug-in host, with its worker threads and its queue of
 * main-thread tasks. The constructor opens the state and registers the functions; scripts, page
 * events and queued tasks then enter Lua under the recursive lock in LuaCore. An instruction-count
 * hook lets the main thread do other work during a long script and raises an error once an
 * interrupt is pending. Paths, tasks, bindings and workers have their own locks, so other threads
 * can reach them while a script runs. Teardown interrupts, waits for the workers, drops the tasks
 * and closes the state.
 */
#include "plugins/lua_host.h"

#include <fstream>
#include <sstream>
#include <utility>

#include "foundation/paths.h"
#include "platform/messages.h"
#include "plugins/lua_api.h"
#include "plugins/lua_binding.h"
#include "plugins/plugin_services.h"
#include "plugins/plugin_waiter.h"

namespace {

// on_ui_event and __dispatch_ui_event of a page's state.
constexpr const char* kPrelude = R"lua(
local handlers = {}
local function json_string(s)
  s = tostring(s)
  s = s:gsub('[%c"\\]', function(c)
    local map = { ['"'] = '\\"', ['\\'] = '\\\\', ['\n'] = '\\n', ['\r'] = '\\r', ['\t'] = '\\t' }
    return map[c] or string.format('\\u%04x', c:byte())
  end)
  return '"' .. s .. '"'
end
function on_ui_event(name, fn)
  assert(type(name) == 'string', 'name must be string')
  assert(type(fn) == 'function', 'handler must be function')
  handlers[name] = fn
end
function __dispatch_ui_event(name, payload_json)
  local fn = handlers[name]
  if not fn then
    if ui_emit then
      ui_emit('lua.warn', '{"message":' .. json_string('no handler for "' .. name .. '"') .. '}')
    end
    return false
  end
  local ok, err = pcall(fn, payload_json)
  if not ok and ui_emit then
    ui_emit('lua.error', '{"message":' .. json_string(err) .. '}')
  end
  return true
end
)lua";

// Instructions between two looks at the interrupt request.
constexpr int kHookInstructions = 10000;

// Reads the pointer that the constructor put in the state's extra space, so a hook, which has no
// upvalues, can find its core.
LuaCore& CoreOf(lua_State* L) {
  return **static_cast<LuaCore**>(lua_getextraspace(L));
}

// Script time on the main thread between two turns of its other work.
constexpr std::chrono::milliseconds kServeInterval{50};

// On the main thread: one turn of the main thread's pending work (a close, the end of the
// program), at most every kServeInterval.
void ServeMainThread(LuaCore& core) {
  platform::Dispatcher* dispatcher = platform::GetDispatcher();
  // The serving flag prevents nesting: a script started from within the served work does not begin
  // another turn.
  if (core.serving || !dispatcher || !dispatcher->OnMainThread()) return;
  const auto now = std::chrono::steady_clock::now();
  if (now < core.nextServe) return;
  core.serving = true;
  bool once = false;
  // The condition is false on its first test and true from the second on, which limits the wait to
  // one turn.
  dispatcher->WaitFor([&once] { return std::exchange(once, true); });
  core.serving = false;
  // Counted from the end of the turn, so even after a turn of 200 ms the script gets its 50 ms.
  core.nextServe = std::chrono::steady_clock::now() + kServeInterval;
}

void InterruptHook(lua_State* L, lua_Debug*) {
  LuaCore& core = CoreOf(L);
  // The served work may itself call Interrupt, hence the second test of the counter right after
  // it.
  if (core.interrupts <= 0) ServeMainThread(core);
  if (core.interrupts <= 0) return;
  // Every instruction from here on, so that a pcall in a loop cannot swallow the interrupt.
  lua_sethook(L, InterruptHook, LUA_MASKCOUNT, 1);
  luaL_error(L, "script interrupted");
}

// Accepts "util.text" but refuses "", ".x", "x.", "a..b" and "a/b", so a name cannot climb out of
// the script's folder by its spelling.
bool PlainModuleName(std::string_view name) {
  if (name.empty() || name.find("..") != std::string_view::npos) return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '.';
    if (!ok) return false;
  }
  return name.front() != '.' && name.back() != '.';
}

bool ReadFile(std::string_view path, std::string& out) {
  // Binary mode keeps line ends and byte counts as they are. An empty file counts as a success
  // with empty text.
  std::ifstream in{std::string(path), std::ios::binary};
  if (!in) return false;
  std::ostringstream all;
  all << in.rdbuf();
  out = all.str();
  return true;
}

// load(chunk [, name [, mode [, env]]]) that accepts text chunks only.
int TextOnlyLoad(lua_State* L, PluginLuaHost&) {
  std::string chunk;
  if (lua_type(L, 1) == LUA_TSTRING) {
    chunk = ArgString(L, 1, "load");
  } else if (lua_type(L, 1) == LUA_TFUNCTION) {
    // Calls the reader function again and again, joining the pieces until it returns nil or an
    // empty string.
    for (;;) {
      lua_pushvalue(L, 1);
      if (lua_pcall(L, 0, 1, 0) != LUA_OK) throw LuaError(ErrorText(L, -1));
      if (lua_isnil(L, -1) || (lua_type(L, -1) == LUA_TSTRING && lua_rawlen(L, -1) == 0)) {
        lua_pop(L, 1);
        break;
      }
      if (lua_type(L, -1) != LUA_TSTRING) throw LuaError("reader function must return a string");
      chunk += lua_tostring(L, -1);
      lua_pop(L, 1);
    }
  } else {
    throw LuaError("bad argument #1 to 'load' (string expected)");
  }
  const std::string name = lua_type(L, 2) == LUA_TSTRING ? lua_tostring(L, 2) : "=(load)";
  // An explicit nil as fourth argument counts as an environment, hence the test for none and not
  // for nil.
  const bool hasEnv = !lua_isnone(L, 4);
  if (luaL_loadbufferx(L, chunk.data(), chunk.size(), name.c_str(), "t") != LUA_OK) {
    // A syntax error is returned as nil plus the message instead of being thrown; lua_insert puts
    // the nil below the message.
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
  }
  if (hasEnv) {
    lua_pushvalue(L, 4);
    // The first upvalue of a loaded chunk is its _ENV. When there is no such upvalue
    // lua_setupvalue pops nothing, so the pop is done here.
    if (!lua_setupvalue(L, -2, 1)) lua_pop(L, 1);
  }
  return 1;
}

// require(name): a module file below the running script's folder, text only, loaded once.
int SandboxRequire(lua_State* L, PluginLuaHost& host) {
  const std::string name = ArgString(L, 1, "require");
  // This registry table takes the place of package.loaded, as the package library is not opened.
  // Modules are kept under the name as given.
  lua_getfield(L, LUA_REGISTRYINDEX, "varnu.loaded");
  lua_getfield(L, -1, name.c_str());
  if (!lua_isnil(L, -1)) return 1;
  lua_pop(L, 1);
  if (!PlainModuleName(name)) throw LuaError("module '" + name + "' not found");
  std::string folder = GetDirectoryPart(host.ScriptPath());
  // With the script in "plug", the name "lib.util" leads to "plug/lib/util.lua".
  std::string file = name;
  for (char& c : file)
    if (c == '.') c = '/';
  const std::string path = (folder.empty() ? "." : folder) + "/" + file + ".lua";
  std::string text;
  if (!ReadFile(path, text)) throw LuaError("module '" + name + "' not found");
  if (luaL_loadbufferx(L, text.data(), text.size(), ("@" + path).c_str(), "t") != LUA_OK)
    throw LuaError(ErrorText(L, -1));
  lua_pushstring(L, name.c_str());
  if (lua_pcall(L, 1, 1, 0) != LUA_OK) throw LuaError(ErrorText(L, -1));
  // A module that returns nothing is stored as true; a stored nil would look like a module not yet
  // loaded and run it again.
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    lua_pushboolean(L, 1);
  }
  lua_pushvalue(L, -1);
  // The stack holds the loaded table, the result and its copy, so the table is at -3. The copy is
  // consumed and the result is returned.
  lua_setfield(L, -3, name.c_str());
  return 1;
}

int PageDomGet(lua_State* L, PluginLuaHost& host) {
  const std::string selector = ArgString(L, 1, "dom_get"), property = ArgString(L, 2, "dom_get");
  // Works on a copy of the bindings, so their lock is not held during the page call. With no page
  // bound the script gets an empty string.
  const PageBindings b = host.Bindings();
  const std::string value = b.domGet ? b.domGet(selector, property) : std::string();
  lua_pushlstring(L, value.data(), value.size());
  return 1;
}

int PageDomSet(lua_State* L, PluginLuaHost& host) {
  const std::string s = ArgString(L, 1, "dom_set"), p = ArgString(L, 2, "dom_set"),
                    v = ArgString(L, 3, "dom_set");
  const PageBindings b = host.Bindings();
  // Without a bound page the change is dropped silently.
  if (b.domSet) b.domSet(s, p, v);
  return 0;
}

int PageUiEmit(lua_State* L, PluginLuaHost& host) {
  const std::string e = ArgString(L, 1, "ui_emit"), p = ArgString(L, 2, "ui_emit");
  const PageBindings b = host.Bindings();
  if (b.uiEmit) b.uiEmit(e, p);
  return 0;
}

}  // namespace

LuaRef::~LuaRef() {
  // The shared core keeps the mutex alive after the host is gone; the host sets L to null when it
  // closes the state, and then there is nothing to release.
  std::lock_guard lock(core_->mutex);
  if (core_->L) luaL_unref(core_->L, LUA_REGISTRYINDEX, ref_);
}

void LuaRef::Push(lua_State* L) const {
  lua_rawgeti(L, LUA_REGISTRYINDEX, ref_);
}

// Valid just inside a function bound by BindFunction, which stores the host as the first upvalue.
PluginLuaHost& HostOf(lua_State* L) {
  return *static_cast<PluginLuaHost*>(lua_touserdata(L, lua_upvalueindex(1)));
}

PluginLuaHost::PluginLuaHost(PluginServices* services)
    : services_(services),
      waiter_(std::make_shared<PluginWaiter>()),
      core_(std::make_shared<LuaCore>()) {
  core_->L = luaL_newstate();
  if (!core_->L) throw std::bad_alloc();
  // The extra space is filled before the hook is set, because the hook finds its core there.
  std::lock_guard lock(core_->mutex);
  // Coroutines copy the extra space and the hook of the state that makes them.
  *static_cast<LuaCore**>(lua_getextraspace(core_->L)) = core_.get();
  lua_sethook(core_->L, InterruptHook, LUA_MASKCOUNT, kHookInstructions);
  OpenSandbox();
  RegisterApi();
}

PluginLuaHost::~PluginLuaHost() {
  // Comes first, since workers use the host's members and must have ended before those go.
  EndWorkers();
  {
    std::lock_guard lock(taskMutex_);
    // The state is still open here, so callback references held by the dropped tasks can be
    // released in the registry.
    tasks_.clear();
  }
  std::lock_guard lock(core_->mutex);
  lua_close(core_->L);
  // Tells any LuaRef that outlives the host to leave the closed state alone.
  core_->L = nullptr;
}

void PluginLuaHost::OpenSandbox() {
  lua_State* L = core_->L;
  static const luaL_Reg kLibs[] = {{LUA_GNAME, luaopen_base},
                                   {LUA_COLIBNAME, luaopen_coroutine},
                                   {LUA_STRLIBNAME, luaopen_string},
                                   {LUA_TABLIBNAME, luaopen_table},
                                   {LUA_MATHLIBNAME, luaopen_math}};
  // The io, os, package and debug libraries are not opened. The last argument of 1 also makes each
  // library a global.
  for (const luaL_Reg& lib : kLibs) {
    luaL_requiref(L, lib.name, lib.func, 1);
    lua_pop(L, 1);
  }
  // No file access and no bytecode: the base library's file loaders go, load takes text only.
  for (const char* name : {"dofile", "loadfile"}) {
    lua_pushnil(L);
    lua_setglobal(L, name);
  }
  // string.dump would turn a function into bytecode.
  lua_getglobal(L, LUA_STRLIBNAME);
  lua_pushnil(L);
  lua_setfield(L, -2, "dump");
  lua_pop(L, 1);
  lua_pushglobaltable(L);
  BindFunction(L, -1, "load", TextOnlyLoad, *this);
  BindFunction(L, -1, "require", SandboxRequire, *this);
  lua_pop(L, 1);
  lua_newtable(L);
  lua_setfield(L, LUA_REGISTRYINDEX, "varnu.loaded");
}

void PluginLuaHost::RegisterApi() {
  lua_State* L = core_->L;
  // The table stays on top of the stack while each group registers into it, so every Register
  // function has to leave the stack as it found it.
  lua_newtable(L);
  RegisterCoreApi(L, *this);
  RegisterImagesApi(L, *this);
  RegisterCobsLuaFunctions(L, *this);
  RegisterTrackerApi(L, *this);
  RegisterKvpApi(L, *this);
  RegisterUiApi(L, *this);
  lua_setglobal(L, "host");
}

void PluginLuaHost::PostUiTask(Task task) {
  {
    std::lock_guard lock(taskMutex_);
    tasks_.push_back(std::move(task));
  }
  // Called after taskMutex_ is released, so the services may come back into the queue without a
  // deadlock.
  if (services_) services_->PostUiTasks();
}

void PluginLuaHost::RunPendingUiTasks() {
  // Only tries the lock, so the main thread does not block behind a long script. The mutex is
  // recursive, so a script on this same thread does not keep it out; the serving flag detects that
  // case.
  std::unique_lock state(core_->mutex, std::try_to_lock);
  if (state.owns_lock() && core_->serving) {
    // The main thread serves its other work from inside a script of this state.
    core_->tasksWaited = true;
    return;
  }
  if (!state.owns_lock()) {
    // Another thread runs Lua code of this state: the tasks wait for the next round.
    if (services_) services_->PostUiTasks();
    return;
  }
  std::vector<Task> now;
  {
    std::lock_guard lock(taskMutex_);
    // The queue is swapped out, so tasks run without taskMutex_ and may post new ones, which wait
    // for the next run.
    now.swap(tasks_);
  }
  for (Task& task : now) task();
  AskAgainForWaitingTasks();
}

void PluginLuaHost::AskAgainForWaitingTasks() {
  // The exchange clears the flag, so several refused runs lead to one new request.
  if (core_->serving || !core_->tasksWaited.exchange(false)) return;
  if (services_) services_->PostUiTasks();
}

void PluginLuaHost::EndWork() {
  if (--working_ == 0 && services_) services_->PostUiTasks();
}

void PluginLuaHost::StartWorker(std::function<void()> work) {
  auto done = std::make_shared<std::atomic<bool>>(false);
  std::lock_guard lock(workersMutex_);
  JoinFinishedWorkers();
  // Room is made before the thread starts: if push_back had to allocate and failed, a running
  // thread would be destroyed unjoined, which ends the program.
  workers_.reserve(workers_.size() + 1);
  // Counted in before the thread exists, so Idle and EndWorkers cannot miss it while it starts.
  BeginWork();
  try {
    workers_.push_back({std::thread([this, work = std::move(work), done] {
                          work();
                          EndWork();
                          *done = true;
                        }),
                        done});
  } catch (...) {
    // The thread did not start, so the count is taken back here.
    EndWork();
    throw;
  }
}

void PluginLuaHost::EndWorkers() {
  // No Resume follows, so the state's scripts stay interrupted from here on.
  Interrupt();
  // The main thread keeps serving what the workers may wait for.
  platform::WaitUntil([this] { return working_ == 0; });
  std::lock_guard lock(workersMutex_);
  // With the count at zero the workers are past their work, so these joins are short.
  for (Worker& w : workers_) w.thread.join();
  workers_.clear();
}

void PluginLuaHost::JoinFinishedWorkers() {
  auto finished = [](Worker& w) {
    // The caller holds workersMutex_. Threads still running are skipped, so this does not wait for
    // unfinished work; a finished one must be joined before its entry is erased.
    if (!*w.done) return false;
    w.thread.join();
    return true;
  };
  std::erase_if(workers_, finished);
}

void PluginLuaHost::Interrupt() {
  {
    // The increment happens under wakeMutex so that a sleeper between testing the counter and
    // starting to wait cannot miss the wake-up. The state's lock is not taken, as a running script
    // may hold it.
    std::lock_guard lock(core_->wakeMutex);
    ++core_->interrupts;
  }
  core_->wake.notify_all();
}

void PluginLuaHost::Resume() {
  std::lock_guard lock(core_->mutex);
  // Interrupts add up: after two, the first Resume leaves the count at 1 and scripts still stop.
  // The last one restores the normal hook interval, which InterruptHook had cut to one
  // instruction.
  if (--core_->interrupts == 0 && core_->L)
    lua_sethook(core_->L, InterruptHook, LUA_MASKCOUNT, kHookInstructions);
}

bool PluginLuaHost::Idle() {
  std::lock_guard lock(taskMutex_);
  return working_ == 0 && tasks_.empty();
}

bool PluginLuaHost::RunScriptFile(std::string_view path) {
  // Set before the script runs, because require looks for modules relative to this path.
  SetScriptPath(path);
  std::string text;
  if (!ReadFile(path, text)) {
    std::lock_guard pathLock(pathMutex_);
    lastError_ = "cannot open " + std::string(path);
    return false;
  }
  std::lock_guard lock(core_->mutex);
  lua_State* L = core_->L;
  std::string error;
  const std::string chunkName = "@" + std::string(path);
  bool ok = luaL_loadbufferx(L, text.data(), text.size(), chunkName.c_str(), "t") == LUA_OK;
  if (!ok) {
    error = ErrorText(L, -1);
    lua_pop(L, 1);
  } else {
    ok = ProtectedCall(L, 0, 0, error);
  }
  // Tasks turned away while this script was being served around are asked for now that it has
  // ended.
  AskAgainForWaitingTasks();
  if (!ok && services_) services_->Log(error);
  // Taken only after the script has run: require reads the script path under this non-recursive
  // mutex and would deadlock.
  std::lock_guard pathLock(pathMutex_);
  lastError_ = error;
  return ok;
}

std::string PluginLuaHost::LastError() const {
  std::lock_guard lock(pathMutex_);
  return lastError_;
}

bool PluginLuaHost::LoadPageScript(std::string_view path, std::string& error) {
  SetScriptPath(path);
  std::lock_guard lock(core_->mutex);
  lua_State* L = core_->L;
  lua_pushglobaltable(L);
  BindFunction(L, -1, "dom_get", PageDomGet, *this);
  BindFunction(L, -1, "dom_set", PageDomSet, *this);
  BindFunction(L, -1, "ui_emit", PageUiEmit, *this);
  lua_pop(L, 1);
  // The prelude runs before the page script, which can then call on_ui_event while it loads.
  if (luaL_loadbufferx(L, kPrelude, std::char_traits<char>::length(kPrelude), "=prelude", "t") !=
          LUA_OK ||
      !ProtectedCall(L, 0, 0, error)) {
    // The caller must pass an empty error. If it is still empty, the load failed and its message
    // is on the stack; ProtectedCall has already popped its own.
    if (error.empty()) {
      error = ErrorText(L, -1);
      lua_pop(L, 1);
    }
    return false;
  }
  std::string text;
  if (!ReadFile(path, text)) {
    error = "cannot open " + std::string(path);
    return false;
  }
  const std::string chunkName = "@" + std::string(path);
  if (luaL_loadbufferx(L, text.data(), text.size(), chunkName.c_str(), "t") != LUA_OK) {
    error = ErrorText(L, -1);
    lua_pop(L, 1);
    return false;
  }
  return ProtectedCall(L, 0, 0, error);
}

bool PluginLuaHost::DispatchUiEvent(std::string_view name, std::string_view payload,
                                    std::string& error) {
  std::lock_guard lock(core_->mutex);
  lua_State* L = core_->L;
  if (lua_getglobal(L, "__dispatch_ui_event") != LUA_TFUNCTION) {
    lua_pop(L, 1);
    error = "__dispatch_ui_event missing";
    return false;
  }
  lua_pushlstring(L, name.data(), name.size());
  lua_pushlstring(L, payload.data(), payload.size());
  if (!ProtectedCall(L, 2, 1, error)) return false;
  // True means a handler was found. One that raised an error also counts, since the prelude
  // catches it and reports it through ui_emit.
  const bool handled = lua_toboolean(L, -1) != 0;
  lua_pop(L, 1);
  if (!handled) error = "no handler for '" + std::string(name) + "'";
  return handled;
}

void PluginLuaHost::Bind(PageBindings bindings) {
  std::lock_guard lock(bindingsMutex_);
  bindings_ = std::move(bindings);
}

void PluginLuaHost::Unbind() {
  std::lock_guard lock(bindingsMutex_);
  bindings_ = {};
}

PageBindings PluginLuaHost::Bindings() const {
  // Returns a copy, so a caller that fetched it before Unbind can still call its functions
  // afterwards.
  std::lock_guard lock(bindingsMutex_);
  return bindings_;
}

std::string PluginLuaHost::ScriptPath() const {
  std::lock_guard lock(pathMutex_);
  return scriptPath_;
}

void PluginLuaHost::SetScriptPath(std::string_view path) {
  std::lock_guard lock(pathMutex_);
  scriptPath_ = std::string(path.substr(0, 4095));
}

void PluginLuaHost::Debug(std::string_view line) {
  std::lock_guard lock(debugMutex_);
  debug_.emplace_back(line);
}

std::vector<std::string> PluginLuaHost::DebugLines() const {
  std::lock_guard lock(debugMutex_);
  return debug_;
}

LuaCbHolder PluginLuaHost::Ref(lua_State* L, int index) {
  // luaL_ref pops the value it stores, so a copy is pushed first and the argument stays in place.
  lua_pushvalue(L, index);
  return std::make_shared<LuaRef>(core_, luaL_ref(L, LUA_REGISTRYINDEX));
}
