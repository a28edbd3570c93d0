#pragma once
// The program's loaded plug-ins, the windows of their components and the script of
// command-line mode 17.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "plugins/plugin.h"

class PluginServices;

// A component's web-view window as the registry sees it.
class PluginWindow {
 public:
  virtual ~PluginWindow() = default;
  virtual int GuiNumber() const = 0;
  virtual PluginComponent* Component() const = 0;
  virtual void EnqueueUiEvent(std::string name, std::string payload) = 0;
  // Main thread: the window's title, then shown.
  virtual void Open(std::string_view title) = 0;
};
using PluginWindowFactory =
    std::function<std::unique_ptr<PluginWindow>(PluginComponent&, int gui, std::string key)>;

class PluginRegistry {
 public:
  explicit PluginRegistry(PluginServices* services = nullptr);
  ~PluginRegistry();

  // The plug-ins of data folder/plugins/, then those of the local map.
  bool ScanPlugins(bool includeDisabled);
  void LoadPlugin(std::string_view folder, bool local, std::string_view manifestPath,
                  bool includeDisabled);

  // Main thread. The component's window in place of an open one of its GUI number; null
  // without a window factory (a build without the web view).
  PluginWindow* OpenGui(PluginComponent& component);
  void SetWindowFactory(PluginWindowFactory factory) { factory_ = std::move(factory); }
  // The factory of the registries made afterwards: the program's web view, installed by the
  // program's entry (the web view links into the program only).
  static void SetDefaultWindowFactory(PluginWindowFactory factory);
  // Main thread: a closed window leaves the list.
  void ForgetWindow(const PluginWindow* window);
  // Any thread: "host_msg" with text to every open window of the plug-in.
  void SendHostMessage(std::string_view name, int id, std::string_view text);
  std::size_t WindowCount() const;

  // Command-line mode 17: the script to run once the folder's images are in.
  void SetPendingScript(std::string path, bool background);
  bool ScriptPending() const { return scriptPending_; }
  const std::string& PendingScript() const { return pendingScript_; }
  // Runs the pending script in a component of its own; false when it is missing or fails.
  bool RunPendingScript();
  // The component of the command-line script once it ran; null before.
  PluginComponent* ScriptComponent() const { return scriptComponent_; }
  // Main thread: the queued tasks of every component.
  void RunPendingUiTasks();
  // Main thread, once the program ends: every component's scripts stop for good.
  void InterruptScripts();
  // Main thread, before the program's windows go: the scripts stop and their workers end.
  void EndScripts();

  // Components started from the Plugins menu: their ids from first, in menu order; returns
  // the labels with their ids.
  std::vector<std::pair<int, std::string>> AssignMenuIds(int& next);
  // Starts the component whose menu id is id; false when none has it.
  bool StartFromMenu(int id);
  PluginComponent* FindByMenuId(int id) const;
  // What the program itself starts (the comet results window's "Send to COBS", 1001): every
  // enabled component of the plug-in the key selects; a disabled one is not started.
  int StartComponentsOf(std::string_view name, int id);

  std::vector<std::unique_ptr<CPlugin>> plugins;
  bool background = false;

 private:
  PluginServices* services_;
  PluginWindowFactory factory_;
  mutable std::mutex windowsMutex_;
  std::vector<std::unique_ptr<PluginWindow>> windows_;
  int nextGui_ = 0;
  std::string pendingScript_;
  bool scriptPending_ = false;
  PluginComponent* scriptComponent_ = nullptr;
};

// "Name---id" + GUI number, the name's letters and digits only.
std::string WindowPlacementKey(std::string_view name, int id, int gui);
