/*
 * Installs a package in three stages: unpack into a staging folder inside the plugins folder, test
 * the unpacked manifest against the plug-ins already there, then rename the result into place. The
 * fault helpers share one convention: a message for the user means refuse, nullopt means go on,
 * and the first message found ends the checks. Nothing outside the staging folder changes until
 * the checks have passed. The staging folder is removed at the end on success and on refusal
 * alike.
 */
#include "plugins/plugin_package_install.h"

#include <filesystem>
#include <optional>

#include "foundation/paths.h"
#include "plugins/local_plugin_map.h"
#include "plugins/plugin.h"

namespace fs = std::filesystem;

namespace {

// InstallPluginPackage refuses folder names that begin with a dot, so no installed package can
// carry this prefix and InstalledIdFault may skip by it.
constexpr std::string_view kStagingPrefix = ".unpacking_";

PackageResult Refused(std::string reason) {
  return {false, std::move(reason), {}};
}

std::string TakenId(const CPlugin& other, const fs::path& where) {
  return "The package claims the plug-in id " + std::to_string(other.id) + " of the plug-in [" +
         other.name + "] in " + where.string() + ".";
}

// The plug-in in the package's own folder, if any, must be the same plug-in (an update).
std::optional<std::string> FolderFault(const fs::path& installed, int id) {
  std::error_code ec;
  // symlink_status describes the entry itself, so a link in the folder's place counts as present
  // but not as a directory, and is refused even when it points to one.
  const fs::file_status status = fs::symlink_status(installed, ec);
  if (!fs::exists(status)) return std::nullopt;
  CPlugin held;
  if (fs::is_directory(status) && held.ReadManifest((installed / "manifest.txt").string(), true) &&
      held.id == id)
    return std::nullopt;
  return "The folder " + installed.string() + " holds something other than this plug-in.";
}

std::optional<std::string> InstalledIdFault(const fs::path& plugins, std::string_view folder,
                                            int id) {
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(plugins, ec)) {
    const std::string name = entry.path().filename().string();
    std::error_code typeError;
    // FolderFault has already judged the package's own folder. The staging folder must be skipped
    // because it belongs to the install in progress.
    if (name == folder || name.starts_with(kStagingPrefix) || !entry.is_directory(typeError))
      continue;
    CPlugin other;
    if (other.ReadManifest((entry.path() / "manifest.txt").string(), true) && other.id == id)
      return TakenId(other, entry.path());
  }
  return std::nullopt;
}

std::optional<std::string> LocalFault(const fs::path& plugins, const fs::path& installed, int id) {
  std::string text;
  LocalPluginMap map;
  // Without a map that reads and parses there are no local plug-ins to compare with, which is no
  // fault.
  if (!ReadUtf8TextFile((plugins / "map_local_plugins.txt").string(), text) ||
      !map.Parse(text, false))
    return std::nullopt;
  for (const auto& [path, info] : map.Entries()) {
    if (fs::path(GetDirectoryPart(path)).lexically_normal() == installed.lexically_normal())
      return "The folder " + installed.string() + " holds the local plug-in " + path + ".";
    CPlugin other;
    if (other.ReadManifest(path, true) && other.id == id) return TakenId(other, path);
  }
  return std::nullopt;
}

std::optional<std::string> ClaimFault(const fs::path& plugins, std::string_view folder,
                                      const fs::path& manifest) {
  CPlugin incoming;
  if (!incoming.ReadManifest(manifest.string(), true))
    return "The package brings no readable " + std::string(folder) + "/manifest.txt.";
  const fs::path installed = plugins / std::string(folder);
  if (auto fault = FolderFault(installed, incoming.id)) return fault;
  if (auto fault = InstalledIdFault(plugins, folder, incoming.id)) return fault;
  return LocalFault(plugins, installed, incoming.id);
}

// The unpacked folder replaces the installed one; the old one goes back when that fails.
PackageResult MoveIntoPlace(const fs::path& staging, const fs::path& installed) {
  // The old version waits inside the staging folder, so the caller's closing remove_all deletes it
  // after a successful move. No entry can collide with this name, since the entries lie below the
  // package's folder.
  const fs::path previous = staging / ".previous";
  std::error_code ec;
  const bool replacing = fs::exists(fs::symlink_status(installed, ec));
  // The comma expression renames first and then tests ec; on failure the installed folder is still
  // in its place.
  if (replacing && (fs::rename(installed, previous, ec), ec))
    return Refused("The installed folder " + installed.string() +
                   " could not be moved aside: " + ec.message());
  fs::rename(staging / installed.filename(), installed, ec);
  if (!ec) return {true, {}, {}};
  // A second error code keeps ec intact, so the message gives the reason of the failed install and
  // not the outcome of the move back.
  std::error_code back;
  if (replacing) fs::rename(previous, installed, back);
  return Refused("The plug-in could not be moved to " + installed.string() + ": " + ec.message());
}

}  // namespace

PackageResult InstallPluginPackage(std::string_view archive, std::string_view pluginsFolder,
                                   const PackageRules& rules) {
  // front() needs a non-empty string; IsPackageFileName has turned the empty name away before it
  // is reached.
  if (!IsPackageFileName(rules.folder) || rules.folder.front() == '.')
    return Refused("The package's folder name [" + rules.folder + "] cannot be installed.");
  const fs::path plugins(pluginsFolder);
  const fs::path staging = plugins / (std::string(kStagingPrefix) + rules.folder);
  std::error_code ec;
  // A staging folder left by a stopped program goes first; remove_all follows no link.
  fs::remove_all(staging, ec);
  // create_directory also returns false when the folder still exists, so a leftover that could not
  // be cleared stops the install instead of being mixed with the new files.
  if (!fs::create_directory(staging, ec))
    return Refused("The staging folder " + staging.string() + " could not be made.");
  PackageResult result = ExtractPluginZip(archive, staging.string(), rules);
  if (result.ok) {
    if (auto fault = ClaimFault(plugins, rules.folder, staging / rules.folder / "manifest.txt"))
      result = Refused(*fault);
    else
      result = MoveIntoPlace(staging, plugins / rules.folder);
  }
  fs::remove_all(staging, ec);
  return result;
}
