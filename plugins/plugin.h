#pragma once
// One plug-in: a folder with manifest.txt and one sub-folder per component.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "plugins/plugin_component.h"

class PluginServices;

// The program's own version number: a plug-in asking for more is refused.
inline constexpr int kVarnuVersionNumber = 1000;

struct PluginInfo {
  std::string version;
  int minVersion = 0;
  std::string name, author, url, description, manifestPath;
  bool enabled = false;
  bool local = false;
  int row = 0;
};

class CPlugin {
 public:
  explicit CPlugin(PluginServices* services = nullptr) : services_(services) {}
  CPlugin(const CPlugin&) = delete;
  CPlugin& operator=(const CPlugin&) = delete;

  // Reads the manifest; a broken one shows its "Error" box unless quiet, one that cannot be
  // read none.
  bool ReadManifest(std::string_view path, bool quiet = false);
  // The whole load of the plug-in in folder, from folder/manifest.txt or, for a local plug-in,
  // the manifest file the map names (its name in any letter case, as the user chose it).
  bool Load(std::string_view folder, std::string_view manifest = {});
  bool LoadComponents(std::string_view folder);
  void ClearComponents() { components.clear(); }
  bool MatchesKey(std::string_view name, int id) const;
  PluginInfo GetInfo() const;

  std::string manifestPath;
  bool local = false;
  std::string description;
  std::vector<std::unique_ptr<PluginComponent>> components;
  std::string version;
  int minVersion = 0;
  std::string name;
  int id = -1;
  std::string author;
  std::string url;
  bool enabled = false;

 private:
  bool ParseManifest(std::u16string_view text, bool quiet);
  PluginServices* services_;
};

// Rewrites the value of the first <enabled> pair of a manifest; false leaves it unchanged.
bool SetManifestEnabled(std::string_view manifestPath, std::string_view value);

void SortByInjectionOrder(std::vector<std::unique_ptr<PluginComponent>>& components);
void SortByDisplayOrder(std::vector<std::unique_ptr<PluginComponent>>& components);
