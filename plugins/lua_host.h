#pragma once
// The Lua state of one plug-in component with the global table `host`: the sandboxed
// libraries, the program's functions, the queue of main-thread tasks and the step waiter.
// Every use of the state holds its lock; queued callbacks run in protected calls.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

struct lua_State;
class PluginServices;
class PluginWaiter;

struct ApiDocEntry {
  const char* nameSpace;
  const char* name;
  const char* signature;
  const char* firstVersion;
  const char* secondVersion;
  const char* description;
};

// The state and its lock, shared with the references that tasks and workers keep, so that a
// reference released after the host is gone does nothing.
// While interrupts is above zero every Lua code of the state, coroutines included, stops with
// the error "script interrupted" at its next instruction-count hook.
// A script on the main thread lets the main thread's other work through now and then (serving);
// the state's own tasks wait meanwhile and are asked for again when the script ends.
struct LuaCore {
  std::recursive_mutex mutex;
  lua_State* L = nullptr;
  std::atomic<int> interrupts{0};
  std::mutex wakeMutex;
  std::condition_variable wake;
  std::atomic<bool> serving{false};
  std::atomic<bool> tasksWaited{false};
  std::chrono::steady_clock::time_point nextServe{};
};

// A registry reference to a Lua value; released under the state's lock.
class LuaRef {
 public:
  LuaRef(std::shared_ptr<LuaCore> core, int ref) : core_(std::move(core)), ref_(ref) {}
  ~LuaRef();
  LuaRef(const LuaRef&) = delete;
  LuaRef& operator=(const LuaRef&) = delete;
  // Pushes the value; the caller holds the lock and the state is open.
  void Push(lua_State* L) const;
  const std::shared_ptr<LuaCore>& Core() const { return core_; }

 private:
  std::shared_ptr<LuaCore> core_;
  int ref_;
};
using LuaCbHolder = std::shared_ptr<LuaRef>;

// What a web-view window lends the host while it is open.
struct PageBindings {
  std::function<std::string(const std::string&, const std::string&)> domGet;
  std::function<void(const std::string&, const std::string&, const std::string&)> domSet;
  std::function<void(const std::string&, const std::string&)> uiEmit;
};

class PluginLuaHost {
 public:
  using Task = std::function<void()>;

  explicit PluginLuaHost(PluginServices* services);
  ~PluginLuaHost();
  PluginLuaHost(const PluginLuaHost&) = delete;
  PluginLuaHost& operator=(const PluginLuaHost&) = delete;

  // Any thread: queues a task for the main thread and asks for a run of the queue.
  void PostUiTask(Task task);
  // Main thread: runs the queued tasks in order; while another thread uses the state they wait
  // for the next round.
  void RunPendingUiTasks();

  // Runs a script file as one text chunk in a protected call; errors go to the progress log.
  bool RunScriptFile(std::string_view path);
  // Why the last RunScriptFile failed, as Lua gave it (file and line); empty after a success.
  std::string LastError() const;
  // Loads the page prelude and the page script of a web-view component.
  bool LoadPageScript(std::string_view path, std::string& error);
  // A page event for the Lua handlers: false with the error text when it was not handled.
  bool DispatchUiEvent(std::string_view name, std::string_view payload, std::string& error);

  void Bind(PageBindings bindings);
  void Unbind();
  PageBindings Bindings() const;

  PluginServices* Services() const { return services_; }
  PluginWaiter& Waiter() { return *waiter_; }
  const std::shared_ptr<PluginWaiter>& SharedWaiter() const { return waiter_; }
  const std::shared_ptr<LuaCore>& Core() const { return core_; }
  std::string ScriptPath() const;
  void SetScriptPath(std::string_view path);
  const std::vector<ApiDocEntry>& Catalogue() const { return catalogue_; }
  void AddDoc(const ApiDocEntry& entry) { catalogue_.push_back(entry); }
  // The debugger output of the host (errors of deferred calls and callbacks), for the log.
  void Debug(std::string_view line);
  std::vector<std::string> DebugLines() const;
  // Work started by a script and not yet queued back: a worker counts itself in and out.
  void BeginWork() { ++working_; }
  // The last worker out asks the main thread to look again, since its callback's task may have
  // run (and found the host busy) before it counted itself out.
  void EndWork();
  // No worker runs and no task waits.
  bool Idle();
  // Any thread: runs work on a thread of the host's own, counted in and out; the host's end
  // waits for every such thread.
  void StartWorker(std::function<void()> work);
  // Main thread, as the program ends: interrupts the scripts and waits for every worker.
  void EndWorkers();
  // Any thread: the state's scripts stop ("script interrupted") until as many Resume calls;
  // a host.sleep in progress wakes.
  void Interrupt();
  void Resume();
  bool Interrupted() const { return core_->interrupts > 0; }
  // A reference to the value at index of the state (lock held).
  LuaCbHolder Ref(lua_State* L, int index);

 private:
  void OpenSandbox();
  void RegisterApi();
  void JoinFinishedWorkers();
  void AskAgainForWaitingTasks();

  struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };

  PluginServices* services_;
  std::shared_ptr<PluginWaiter> waiter_;
  mutable std::mutex bindingsMutex_;
  PageBindings bindings_;
  mutable std::mutex pathMutex_;
  std::string scriptPath_;
  std::string lastError_;  // guarded by pathMutex_
  std::mutex taskMutex_;
  std::vector<Task> tasks_;
  std::vector<ApiDocEntry> catalogue_;
  mutable std::mutex debugMutex_;
  std::vector<std::string> debug_;
  std::atomic<int> working_{0};
  std::mutex workersMutex_;
  std::vector<Worker> workers_;
  std::shared_ptr<LuaCore> core_;
};

// The host a bound function belongs to (its first upvalue).
PluginLuaHost& HostOf(lua_State* L);
