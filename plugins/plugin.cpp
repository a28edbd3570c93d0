/*
 * Loads a plug-in from its folder and writes its on/off switch back. Load takes the manifest's
 * tagged fields into the CPlugin, compares the wanted program version, builds one PluginComponent
 * per sub-folder and leaves them sorted by injection order. Reading a manifest drops the
 * components already held, so a second Load starts from an empty list. SetManifestEnabled works on
 * the file's bytes alone and changes no CPlugin in memory.
 */
#include "plugins/plugin.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/paths.h"
#include "foundation/utf16_text.h"
#include "platform/message_box.h"
#include "plugins/plugin_services.h"
#include "plugins/tagged_text.h"

namespace {

// ParseManifest picks values by position in this list, so a new tag belongs at the end: one put in
// the middle would shift every later index.
constexpr std::array<std::string_view, 8> kFields{
    "plugin_version", "min_varnu_version", "plugin_name", "plugin_id",
    "plugin_author",  "plugin_url",        "plugin_desc", "enabled"};

void ErrorBox(std::string_view text) {
  platform::MessageBox({}, text, "Error", platform::MB_OK);
}

}  // namespace

bool CPlugin::ReadManifest(std::string_view path, bool quiet) {
  ClearComponents();
  std::string text;
  if (!ReadUtf8TextFile(path, text)) return false;
  manifestPath = std::string(CutUtf8(path, 4095));
  return ParseManifest(Utf8ToUtf16(text), quiet);
}

bool CPlugin::ParseManifest(std::u16string_view text, bool quiet) {
  const TaggedFields read = ReadTaggedFields(text, kFields);
  const auto& v = read.values;
  // The result may hold fewer values than there are tags, so each index is checked. Values that
  // did arrive are stored even when read.error is set; a missing one leaves its member as it was.
  if (v.size() > 0) version = TaggedText(v[0], 32);
  if (v.size() > 1) minVersion = TaggedInt(v[1]);
  if (v.size() > 2) name = TaggedText(v[2], 1024);
  if (v.size() > 3) id = TaggedInt(v[3]);
  if (v.size() > 4) author = TaggedText(v[4], 1024);
  if (v.size() > 5) url = TaggedText(v[5], 1024);
  if (v.size() > 6) description = TaggedText(v[6], 16384);
  if (v.size() > 7) enabled = TaggedInt(v[7]) != 0;
  if (read.error && !quiet) ErrorBox(*read.error);
  return !read.error;
}

bool CPlugin::Load(std::string_view folder, std::string_view manifest) {
  if (!ReadManifest(manifest.empty() ? std::string(folder) + "/manifest.txt"
                                     : std::string(manifest)))
    return false;
  // Refuses before any component, and so any Lua host, is built. With the program at 1000, a
  // minVersion of 1000 loads and 1001 does not.
  if (minVersion > kVarnuVersionNumber) {
    if (services_)
      services_->Log("Error: Plugin [" + name + "] requires min Varnu version [" +
                     std::to_string(minVersion) + "]");
    return false;
  }
  if (!LoadComponents(folder)) return false;
  // Directory order is unspecified, so the order of injection has to come from this sort.
  SortByInjectionOrder(components);
  return true;
}

bool CPlugin::LoadComponents(std::string_view folder) {
  std::error_code ec;
  std::filesystem::directory_iterator it(std::filesystem::path(folder), ec);
  if (ec) {
    ErrorBox("CPlugin::LoadComponents: Error A100");
    return false;
  }
  for (const auto& entry : it) {
    std::error_code typeError;
    // Skips plain files such as manifest.txt, and entries whose type cannot be read.
    if (!entry.is_directory(typeError)) continue;
    auto component = std::make_unique<PluginComponent>(services_);
    // One unreadable component fails the whole plug-in, so each sub-folder must be a component.
    // Those added before it stay in the list until ClearComponents.
    if (!component->ReadComponentFile(entry.path().string())) {
      platform::MessageBox({}, "Failed to load component for plugin [" + name + "]", "Info",
                           platform::MB_OK);
      return false;
    }
    // This raw back pointer holds because the plug-in owns the component and can be neither copied
    // nor moved.
    component->owner = this;
    components.push_back(std::move(component));
  }
  return true;
}

bool CPlugin::MatchesKey(std::string_view otherName, int otherId) const {
  return name + "---" + std::to_string(id) ==
         std::string(otherName) + "---" + std::to_string(otherId);
}

// A detached copy for display: it carries no id, and row keeps its 0.
PluginInfo CPlugin::GetInfo() const {
  PluginInfo info;
  info.version = version;
  info.minVersion = minVersion;
  info.name = name;
  info.author = author;
  info.url = url;
  info.description = description;
  info.manifestPath = manifestPath;
  info.enabled = enabled;
  info.local = local;
  return info;
}

bool SetManifestEnabled(std::string_view manifestPath, std::string_view value) {
  std::ifstream in{std::string(manifestPath), std::ios::binary};
  if (!in) return false;
  std::ostringstream all;
  all << in.rdbuf();
  const std::string bytes = all.str();
  // The tags are ASCII: search the bytes directly, letters without regard to case.
  auto find = [&bytes](std::string_view tag, std::size_t from) {
    auto it = std::search(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end(),
                          tag.begin(), tag.end(), [](char a, char b) {
                            return std::tolower(static_cast<unsigned char>(a)) ==
                                   std::tolower(static_cast<unsigned char>(b));
                          });
    return it == bytes.end() ? std::string::npos : static_cast<std::size_t>(it - bytes.begin());
  };
  const std::size_t open = find("<enabled>", 0);
  if (open == std::string::npos) return false;
  // 9 is the length of "<enabled>", so the search starts behind the tag and the text between the
  // two positions is what gets replaced.
  const std::size_t close = find("</enabled>", open + 9);
  if (close == std::string::npos) return false;
  // The new text goes to a second file beside the manifest, which stays whole if writing fails.
  // The inner block closes the stream before the move.
  const std::string temp = std::string(manifestPath) + ".2";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << bytes.substr(0, open + 9) << value << bytes.substr(close);
    if (!out.flush()) return false;
  }
  return MoveFileReplace(temp, manifestPath);
}

void SortByInjectionOrder(std::vector<std::unique_ptr<PluginComponent>>& components) {
  // Stable, so components with equal order keep their present sequence. Both sorts rearrange the
  // same kind of list in place; the last one run decides.
  std::stable_sort(components.begin(), components.end(), [](const auto& a, const auto& b) {
    return a->injectionOrder < b->injectionOrder;
  });
}

void SortByDisplayOrder(std::vector<std::unique_ptr<PluginComponent>>& components) {
  std::stable_sort(components.begin(), components.end(),
                   [](const auto& a, const auto& b) { return a->displayOrder < b->displayOrder; });
}
