/*
 * Owns the loaded plug-ins and their open windows, and routes menu commands, host messages and the
 * command-line script to the right component. Scanning fills plugins and registers each
 * component's waiter with the services; the destructor takes the waiters out again. Windows are
 * created through a factory and kept in a list guarded by windowsMutex_, because messages may
 * arrive from other threads. Windows are destroyed only after that mutex is released, and plugins
 * itself has no lock.
 */
#include "plugins/plugin_registry.h"

#include <filesystem>

#include "foundation/paths.h"
#include "platform/message_box.h"
#include "plugins/local_plugin_map.h"
#include "plugins/plugin_services.h"

namespace {

// A function-local static is built on first use, so it does not matter which source file reaches
// it first during start-up.
PluginWindowFactory& DefaultFactory() {
  static PluginWindowFactory factory;
  return factory;
}

}  // namespace

// The default factory is copied here, so a later SetDefaultWindowFactory does not change
// registries that already exist.
PluginRegistry::PluginRegistry(PluginServices* services)
    : services_(services), factory_(DefaultFactory()) {}

void PluginRegistry::SetDefaultWindowFactory(PluginWindowFactory factory) {
  DefaultFactory() = std::move(factory);
}

// The order matters: scripts are told to stop, then the windows go while the components they refer
// to are still alive, then the waiters are withdrawn. The list is swapped out under the lock and
// cleared outside it, since a window that called back into the registry while being destroyed
// would block on the same mutex.
PluginRegistry::~PluginRegistry() {
  InterruptScripts();
  std::vector<std::unique_ptr<PluginWindow>> closing;
  {
    std::lock_guard lock(windowsMutex_);
    closing.swap(windows_);
  }
  closing.clear();
  for (auto& plugin : plugins)
    for (auto& component : plugin->components)
      if (services_) services_->RemoveWaiter(component->Host().SharedWaiter());
}

bool PluginRegistry::ScanPlugins(bool includeDisabled) {
  const std::string folder = DataFolder();
  if (folder.empty()) return false;
  std::error_code ec;
  std::filesystem::directory_iterator it(folder + "/plugins/", ec);
  // When the plugins folder cannot be opened the scan ends here, before the local map is read.
  if (ec) return false;
  for (const auto& entry : it) {
    std::error_code typeError;
    if (entry.is_directory(typeError))
      LoadPlugin(entry.path().string(), false, {}, includeDisabled);
  }
  LocalPluginMap map;
  map.Read();
  for (const auto& [path, info] : map.Entries())
    LoadPlugin(GetDirectoryPart(path), true, path, includeDisabled);
  return true;
}

// A plug-in that does not load or is disabled is dropped before its waiters are registered, so the
// waiters added belong to plug-ins that are kept in the list. Nothing checks for duplicates:
// loading the same folder twice gives two entries.
void PluginRegistry::LoadPlugin(std::string_view folder, bool local, std::string_view manifestPath,
                                bool includeDisabled) {
  auto plugin = std::make_unique<CPlugin>(services_);
  if (!plugin->Load(folder, manifestPath)) return;
  plugin->local = local;
  if (!manifestPath.empty()) plugin->manifestPath = std::string(manifestPath);
  if (!plugin->enabled && !includeDisabled) return;
  for (auto& component : plugin->components)
    if (services_) services_->AddWaiter(component->Host().SharedWaiter());
  plugins.push_back(std::move(plugin));
}

// For example "Send to COBS" with id 1001 and window 0 gives "SendtoCOBS---10010". The explicit
// ASCII ranges do not depend on the locale and drop the bytes of other characters.
std::string WindowPlacementKey(std::string_view name, int id, int gui) {
  std::string key;
  for (char c : name)
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) key += c;
  return key + "---" + std::to_string(id) + std::to_string(gui);
}

PluginWindow* PluginRegistry::OpenGui(PluginComponent& component) {
  // -1 marks a component that has had no window yet. The number it gets here stays with it, so
  // reopening replaces the same window and yields the same placement key.
  if (component.guiNumber == -1) component.guiNumber = nextGui_++;
  const int gui = component.guiNumber;
  std::unique_ptr<PluginWindow> old;
  {
    std::lock_guard lock(windowsMutex_);
    for (auto it = windows_.begin(); it != windows_.end(); ++it) {
      if ((*it)->GuiNumber() == gui) {
        old = std::move(*it);
        windows_.erase(it);
        break;
      }
    }
  }
  // The old window is destroyed outside the lock and before the factory runs, so two windows with
  // the same number do not exist side by side.
  old.reset();
  if (!factory_) return nullptr;
  const CPlugin* owner = component.owner;
  auto window = factory_(component, gui,
                         WindowPlacementKey(owner ? owner->name : "", owner ? owner->id : -1, gui));
  if (!window) return nullptr;
  // Ownership moves into the list below, so the plain pointer is kept for Open and for the caller.
  PluginWindow* shown = window.get();
  {
    std::lock_guard lock(windowsMutex_);
    windows_.push_back(std::move(window));
  }
  // The window is listed before it is shown, so messages can already reach it, and the lock is
  // free again in case Open leads back into the registry.
  shown->Open(component.guiTitle);
  return shown;
}

void PluginRegistry::ForgetWindow(const PluginWindow* window) {
  // Declared outside the locked block so that the window is destroyed after the mutex is released.
  // A pointer that is not in the list changes nothing, as it is only compared.
  std::unique_ptr<PluginWindow> gone;
  {
    std::lock_guard lock(windowsMutex_);
    for (auto it = windows_.begin(); it != windows_.end(); ++it) {
      if (it->get() == window) {
        gone = std::move(*it);
        windows_.erase(it);
        break;
      }
    }
  }
}

void PluginRegistry::SendHostMessage(std::string_view name, int id, std::string_view text) {
  // The lock is held for the whole loop, so no window can be taken out and destroyed meanwhile.
  // EnqueueUiEvent must therefore not call back into a method that takes this mutex.
  std::lock_guard lock(windowsMutex_);
  for (auto& window : windows_) {
    PluginComponent* c = window->Component();
    if (c && c->owner && c->owner->MatchesKey(name, id))
      window->EnqueueUiEvent("host_msg", std::string(text));
  }
}

std::size_t PluginRegistry::WindowCount() const {
  std::lock_guard lock(windowsMutex_);
  return windows_.size();
}

void PluginRegistry::SetPendingScript(std::string path, bool backgroundFlag) {
  pendingScript_ = std::move(path);
  scriptPending_ = true;
  background = backgroundFlag;
}

bool PluginRegistry::RunPendingScript() {
  // Cleared before the file check, so a missing script is also used up and is not tried again;
  // PendingScript still returns its path.
  scriptPending_ = false;
  if (!FileExists(pendingScript_)) {
    platform::MessageBox({}, "Specified path to script file does not exist.", "Error",
                         platform::MB_OK);
    return false;
  }
  auto plugin = std::make_unique<CPlugin>(services_);
  auto component = std::make_unique<PluginComponent>(services_);
  component->owner = plugin.get();
  // The reference stays valid through the moves below, because they hand over the pointer and
  // leave the component where it is on the heap.
  PluginComponent& script = *component;
  if (services_) services_->AddWaiter(script.Host().SharedWaiter());
  plugin->components.push_back(std::move(component));
  plugin->local = true;
  // The plug-in joins the list before the script starts, so RunPendingUiTasks and EndScripts cover
  // this component as well while it runs.
  plugins.push_back(std::move(plugin));
  scriptComponent_ = &script;
  return script.RunScript(pendingScript_);
}

void PluginRegistry::RunPendingUiTasks() {
  for (auto& plugin : plugins)
    for (auto& component : plugin->components) component->Host().RunPendingUiTasks();
}

void PluginRegistry::InterruptScripts() {
  for (auto& plugin : plugins)
    for (auto& component : plugin->components) component->Host().Interrupt();
}

void PluginRegistry::EndScripts() {
  // All components are interrupted before the first EndWorkers, so none is still running
  // undisturbed while another's workers are being ended.
  InterruptScripts();
  for (auto& plugin : plugins)
    for (auto& component : plugin->components) component->Host().EndWorkers();
}

// next is both input and output: starting at 100 with three menu components, they get 100, 101 and
// 102, and next comes back as 103.
std::vector<std::pair<int, std::string>> PluginRegistry::AssignMenuIds(int& next) {
  std::vector<std::pair<int, std::string>> items;
  for (auto& plugin : plugins) {
    if (!plugin->enabled) continue;
    // Ids are handed out in display order so that they rise with the menu; afterwards the
    // components are put into injection order.
    SortByDisplayOrder(plugin->components);
    for (auto& component : plugin->components) {
      if (!component->enabled || !component->inPluginMenu) continue;
      component->menuCommandId = next++;
      items.emplace_back(component->menuCommandId, component->pluginMenuLabel);
    }
    SortByInjectionOrder(plugin->components);
  }
  return items;
}

PluginComponent* PluginRegistry::FindByMenuId(int id) const {
  for (const auto& plugin : plugins)
    for (const auto& component : plugin->components)
      if (component->menuCommandId == id) return component.get();
  return nullptr;
}

// True means that the id belongs to a component, even if that component is disabled and only a
// message was shown.
bool PluginRegistry::StartFromMenu(int id) {
  PluginComponent* component = FindByMenuId(id);
  if (!component) return false;
  // AssignMenuIds numbers only enabled components, so this catches one that was disabled after the
  // menu was built.
  if (!component->enabled) {
    platform::MessageBox({}, "The specified plugin component is currently disabled.", "Error",
                         platform::MB_OK);
    return true;
  }
  if (component->hasGui)
    OpenGui(*component);
  else
    component->RunMainScript();
  return true;
}

// Counts the components it tried to start: a window that could not be made or a script that failed
// is included.
int PluginRegistry::StartComponentsOf(std::string_view name, int id) {
  int started = 0;
  for (auto& plugin : plugins) {
    if (!plugin->MatchesKey(name, id)) continue;
    for (auto& component : plugin->components) {
      if (!component->enabled) continue;
      if (component->hasGui)
        OpenGui(*component);
      else
        component->RunMainScript();
      ++started;
    }
  }
  return started;
}
