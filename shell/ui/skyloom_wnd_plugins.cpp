// The main window's side of the plug-ins: the registry and its menu items, command-line mode
// 17, and the scripts' main-thread tasks.

#include <algorithm>
#include <filesystem>

#include "foundation/paths.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "platform/message_box.h"
#include "platform/ui/menu.h"
#include "plugins/plugin_registry.h"
#include "plugins/ui/plugin_manager_dlg.h"
#include "plugins/ui/program_plugin_services.h"
#include "shell/command_line.h"
#include "shell/ui/display_presence.h"
#include "shell/ui/skyloom_wnd.h"

using namespace platform::ui;

namespace {

constexpr int kPluginManagerCommand = 34059;
constexpr int kScriptStep = 20;
constexpr const char* kCaption = "HandleCmdLine_Lua_Script";

}  // namespace

PluginRegistry& CSkyloomWnd::Plugins() {
  if (!plugins_) {
    pluginServices_ = std::make_unique<ProgramPluginServices>(main_, *this);
    plugins_ = std::make_unique<PluginRegistry>(pluginServices_.get());
  }
  return *plugins_;
}

void CSkyloomWnd::RegisterPluginCommands() {
  AddCommandHandler(kPluginManagerCommand, [this] { OpenPluginManager(); });
}

void CSkyloomWnd::StartPlugins() {
  PluginRegistry& registry = Plugins();
  registry.ScanPlugins(false);
  CMenu* bar = GetMenu();
  if (!bar) return;
  CMenu* popup = nullptr;
  for (int i = 0; i < bar->GetMenuItemCount() && !popup; ++i) {
    std::string text = bar->GetMenuString(i);
    std::transform(text.begin(), text.end(), text.begin(), ::tolower);
    if (text == "&plugins") popup = bar->GetSubMenu(i);
  }
  if (!popup) return;
  bar->EnableMenuItem(kPluginManagerCommand, true);
  for (const auto& [id, label] : registry.AssignMenuIds(main_.nextPluginCommandId))
    popup->AppendMenu(id, label);
}

void CSkyloomWnd::HandleCmdLine_Lua_Script() {
  const shell::CommandLine& cmd = main_.GetCommandLine();
  const std::string background = shell::RemoveQuotes(cmd.arg(2));
  const std::string script = shell::RemoveQuotes(cmd.arg(3));
  const std::string folder = shell::RemoveQuotes(cmd.arg(4));
  const bool hidden = shell::ReadDecimal(background) != 0;
  // A command-line job: the script's end (or its failure) ends the program, whether or not
  // its window shows; without a user at the screen no box waits.
  scriptEndsProgram_ = true;
  if (hidden || !main_.interactive || WithoutDisplay()) InstallUnattendedBoxes();
  Plugins().SetPendingScript(script, hidden);
  if (!imageManager_ || !imageManager_->AddFolder(GetSafeHwnd(), kScriptStep, folder))
    CommandLineFailure(kCaption, "Error: Unable to open [" + folder + "]", 1);
}

void CSkyloomWnd::RunPendingScript() {
  PluginRegistry& registry = Plugins();
  if (!registry.ScriptPending()) return;
  const std::string& path = registry.PendingScript();
  if (scriptEndsProgram_ && !FileExists(path))
    return CommandLineFailure(kCaption, "Specified path to script file does not exist.", 1);
  std::error_code ignored;
  if (scriptEndsProgram_ && !std::filesystem::is_regular_file(path, ignored))
    return CommandLineFailure(kCaption, "Error: The script [" + path + "] is not a file.", 1);
  const bool ran = registry.RunPendingScript();
  if (!scriptEndsProgram_) return;
  if (!ran) {
    PluginComponent* script = registry.ScriptComponent();
    const std::string why = script ? script->Host().LastError() : std::string();
    return CommandLineFailure(kCaption, why.empty() ? "Error: The script failed." : why, 1);
  }
  EndScriptWhenIdle();
}

void CSkyloomWnd::EndScriptWhenIdle() {
  if (!scriptEndsProgram_ || !plugins_) return;
  PluginComponent* script = plugins_->ScriptComponent();
  if (script && script->Host().Idle()) EndProgram(0);
}

bool CSkyloomWnd::OnPluginMessage(platform::Message& m) {
  if (m.id == MSG_PLUGIN_UI_TASKS) {
    if (plugins_) plugins_->RunPendingUiTasks();
    EndScriptWhenIdle();
    return true;
  }
  if (m.id == MSG_FILES_ADDED && static_cast<int>(m.wParam) == kScriptStep) {
    RunPendingScript();
    return true;
  }
  return false;
}

void CSkyloomWnd::OpenPluginManager() {
  pluginManager_.reset();
  pluginManager_ = std::make_unique<CPluginManagerDlg>(this);
  pluginManager_->Create();
  pluginManager_->ShowWindow(SW_SHOW);
}
