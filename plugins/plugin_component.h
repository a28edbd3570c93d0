#pragma once
// One startable part of a plug-in: its component.txt and its own Lua host.

#include <memory>
#include <string>
#include <string_view>

#include "plugins/lua_host.h"

class CPlugin;
class PluginServices;

class PluginComponent {
 public:
  explicit PluginComponent(PluginServices* services);
  // Reads folder/component.txt; a broken file shows its "Error" box.
  bool ReadComponentFile(std::string_view folder);
  // Runs folder/scripts/main.lua; "Failed to run main script [%s]" when it fails.
  bool RunMainScript();
  bool RunScript(std::string_view path);
  std::string PagePath() const { return folder + "/ui/index.html"; }
  std::string PageScriptPath() const { return folder + "/scripts/plugin.lua"; }

  PluginLuaHost& Host() { return *host_; }

  int guiNumber = -1;
  std::string folder;
  int menuCommandId = -1;
  bool enabled = false;
  int displayOrder = 0;
  bool hasGui = false;
  std::string guiTitle;
  int injectionPoint = 0;
  int injectionModule = 0;
  int injectionOrder = 0;
  bool inPluginMenu = false;
  std::string pluginMenuLabel;
  int accessFromMenu = 0;
  std::string menuItemLabel;
  int replacesStdMenu = 0;
  CPlugin* owner = nullptr;

 private:
  bool ParseComponent(std::u16string_view text);
  std::unique_ptr<PluginLuaHost> host_;
};
