#pragma once
// map_local_plugins.txt: the manifests of plug-ins installed from outside the plugins folder.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "plugins/plugin.h"

class LocalPluginMap {
 public:
  // False (the map empty) when the file cannot be read or has another version.
  bool Read();
  bool Write() const;
  bool Erase(std::string_view path);
  bool Contains(std::string_view path) const { return entries_.count(std::string(path)) > 0; }
  void Add(std::string_view path) { entries_.emplace(std::string(path), std::nullopt); }
  const std::map<std::string, std::optional<PluginInfo>>& Entries() const { return entries_; }
  void Clear() { entries_.clear(); }

  // The file's text parsed into paths, first entry of a path kept; false for a bad version.
  bool Parse(std::string_view text, bool readManifests = true);

 private:
  std::map<std::string, std::optional<PluginInfo>> entries_;
};

std::string LocalPluginMapPath();
void RemoveLocalPlugin(std::string_view manifestPath);

// The elements of a text in the simple element grammar, in order.
struct XmlElement {
  std::string name;
  std::string text;
};
std::vector<XmlElement> ReadXmlElements(std::string_view text, std::size_t textMax);
