#include "plugins/local_plugin_map.h"

#include "foundation/checked_file_write.h"
#include "foundation/paths.h"
#include "foundation/utf16_text.h"
#include "foundation/xml_text.h"
#include "plugins/tagged_text.h"

std::vector<XmlElement> ReadXmlElements(std::string_view text, std::size_t textMax) {
  const std::u16string wide = Utf8ToUtf16(text);
  std::u16string_view cursor = wide;
  std::vector<XmlElement> out;
  std::u16string tag, value;
  while (ReadNextXmlElement(cursor, tag, value, textMax))
    out.push_back({Utf16ToUtf8(tag), Utf16ToUtf8(value)});
  return out;
}

std::string LocalPluginMapPath() {
  return DataFolderFile("/plugins/map_local_plugins.txt");
}

bool LocalPluginMap::Read() {
  entries_.clear();
  std::string text;
  if (!ReadUtf8TextFile(LocalPluginMapPath(), text)) return false;
  return Parse(text);
}

bool LocalPluginMap::Parse(std::string_view text, bool readManifests) {
  entries_.clear();
  const std::u16string wide = Utf8ToUtf16(text);
  const std::size_t open = FindIgnoringCase(wide, u"<version>");
  if (open == std::u16string::npos) return false;
  const std::size_t start = open + 9;
  const std::size_t close =
      FindIgnoringCase(std::u16string_view(wide).substr(start), u"</version>");
  if (close == std::u16string::npos || close > 65536 ||
      TaggedInt(std::u16string_view(wide).substr(start, close)) != 131071)
    return false;
  for (const XmlElement& element : ReadXmlElements(text, 65536)) {
    if (element.name != "plugin") continue;
    std::string path;
    for (const XmlElement& inner : ReadXmlElements(element.text, 4095))
      if (inner.name == "plugin_path") path = inner.text;
    if (entries_.count(path)) continue;
    std::optional<PluginInfo> info;
    if (readManifests) {
      CPlugin plugin;
      if (plugin.ReadManifest(path)) info = plugin.GetInfo();
    }
    entries_.emplace(path, std::move(info));
  }
  return true;
}

bool LocalPluginMap::Write() const {
  std::string text = "<version>131071</version>\n";
  for (const auto& [path, info] : entries_)
    text += "<plugin>\n<plugin_path>" + path + "</plugin_path>\n</plugin>\n";
  return !WriteWholeFile(LocalPluginMapPath(), text, "open");
}

bool LocalPluginMap::Erase(std::string_view path) {
  return entries_.erase(std::string(path)) > 0;
}

void RemoveLocalPlugin(std::string_view manifestPath) {
  LocalPluginMap map;
  map.Read();
  if (map.Erase(manifestPath)) map.Write();
}
