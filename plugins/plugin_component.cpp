/*
 * Reads one component's settings from component.txt and runs its Lua scripts in a host of its own,
 * created with the component. ReadComponentFile has to succeed before RunMainScript, because it
 * sets the folder from which the script path is built.
 */
#include "plugins/plugin_component.h"

#include <array>

#include "foundation/paths.h"
#include "foundation/utf16_text.h"
#include "platform/message_box.h"
#include "plugins/tagged_text.h"

namespace {

// The order is fixed by the indexes 0 to 11 in ParseComponent; change both together.
constexpr std::array<std::string_view, 12> kFields{
    "enabled",           "disp_order",       "has_gui",         "gui_title",
    "injection_point",   "injection_module", "injection_order", "access_from_plugin_menu",
    "plugin_menu_label", "access_from_menu", "menu_item_label", "replaces_std_menu"};

}  // namespace

PluginComponent::PluginComponent(PluginServices* services)
    : host_(std::make_unique<PluginLuaHost>(services)) {}

bool PluginComponent::ReadComponentFile(std::string_view componentFolder) {
  std::string text;
  if (!ReadUtf8TextFile(std::string(componentFolder) + "/component.txt", text)) return false;
  if (!ParseComponent(Utf8ToUtf16(text))) return false;
  // Set last, so a failed read leaves the former folder in place.
  folder = std::string(componentFolder);
  return true;
}

bool PluginComponent::ParseComponent(std::u16string_view text) {
  const TaggedFields read = ReadTaggedFields(text, kFields);
  // This check comes before any assignment: a broken file changes no member, and the unguarded
  // indexing below counts on a complete list.
  if (read.error) {
    platform::MessageBox({}, *read.error, "Error", platform::MB_OK);
    return false;
  }
  const auto& v = read.values;
  enabled = TaggedInt(v[0]) != 0;
  displayOrder = TaggedInt(v[1]);
  hasGui = TaggedInt(v[2]) != 0;
  guiTitle = TaggedText(v[3], 1024);
  injectionPoint = TaggedInt(v[4]);
  injectionModule = TaggedInt(v[5]);
  injectionOrder = TaggedInt(v[6]);
  inPluginMenu = TaggedInt(v[7]) != 0;
  pluginMenuLabel = TaggedText(v[8], 1024);
  accessFromMenu = TaggedInt(v[9]);
  menuItemLabel = TaggedText(v[10], 1024);
  replacesStdMenu = TaggedInt(v[11]);
  return true;
}

bool PluginComponent::RunMainScript() {
  return RunScript(folder + "/scripts/main.lua");
}

// Reports failure twice over, by box and by result, except for an interrupted host, which gives
// false without a box.
bool PluginComponent::RunScript(std::string_view path) {
  if (host_->RunScriptFile(path)) return true;
  // Stopped on purpose (the program ends): the log has the reason.
  if (host_->Interrupted()) return false;
  platform::MessageBox({}, "Failed to run main script [" + std::string(path) + "]", "Error",
                       platform::MB_OK);
  return false;
}
