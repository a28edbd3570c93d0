#include "orbits/object_repositories.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "foundation/checked_file_write.h"
#include "foundation/paths.h"

namespace {

namespace fs = std::filesystem;
constexpr std::size_t kNameBytes = 256;
constexpr std::size_t kPathBytes = 4096;

std::string FixedText(const char* at, std::size_t size) {
  return std::string(at, strnlen(at, size));
}

void PutFixed(std::vector<unsigned char>& bytes, std::size_t offset, std::string_view text,
              std::size_t size) {
  std::memcpy(bytes.data() + offset, text.data(), std::min(text.size(), size - 1));
}

std::int32_t Int32At(const std::vector<char>& bytes, std::size_t offset) {
  std::int32_t value = 0;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

bool ReadRegularFile(std::string_view file, std::vector<char>& out) {
  std::error_code ec;
  if (!fs::is_regular_file(fs::path(file), ec)) return false;
  std::ifstream in{std::string(file), std::ios::binary};
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool EndsWithTxt(const std::string& name) {
  if (name.size() < 4) return false;
  std::string ext = name.substr(name.size() - 4);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".txt";
}

bool IsLink(std::string_view folder) {
  std::string trimmed(folder);
  while (trimmed.size() > 1 && (trimmed.back() == '/' || trimmed.back() == '.')) trimmed.pop_back();
  std::error_code ec;
  return fs::is_symlink(fs::path(trimmed), ec);
}

// A link, the file-system root, the home folder, the data folder or a protected folder.
bool IsKeptFolder(std::string_view folder, std::span<const std::string> protectedFolders) {
  if (IsLink(folder)) return true;
  std::vector<std::string> kept(protectedFolders.begin(), protectedFolders.end());
  kept.push_back("/");
  if (const char* home = std::getenv("HOME")) kept.push_back(home);
  kept.push_back(DataFolder());
  std::error_code ec;
  return std::any_of(kept.begin(), kept.end(), [&](const std::string& k) {
    return !k.empty() && fs::equivalent(fs::path(folder), fs::path(k), ec);
  });
}

}  // namespace

std::vector<RepositoryEntry> DefaultRepositories(std::string_view dataFolder) {
  std::vector<RepositoryEntry> list;
  for (const char* name :
       {"mpc_neocp_pccp", "mpc_recently_confirmed", "archived", "recent", "interesting"}) {
    list.push_back({name, std::string(dataFolder) + "/repo_" + name});
  }
  return list;
}

bool LoadRepositories(std::string_view file, std::vector<RepositoryEntry>& list) {
  std::vector<char> bytes;
  if (!ReadRegularFile(file, bytes) || bytes.size() < 8) return false;
  if (Int32At(bytes, 0) != kRepositoriesVersion) return false;
  const std::int32_t count = Int32At(bytes, 4);
  if (count < 0 || count > kMaxRepositories) return false;
  if (bytes.size() < 8 + std::uint64_t(count) * kRepositoryEntryBytes) return false;
  std::vector<RepositoryEntry> read;
  for (std::int32_t i = 0; i < count; ++i) {
    const char* entry = bytes.data() + 8 + std::size_t(i) * kRepositoryEntryBytes;
    read.push_back({FixedText(entry, kNameBytes), FixedText(entry + kNameBytes, kPathBytes)});
  }
  list = std::move(read);
  return true;
}

std::optional<std::string> SaveRepositories(std::string_view file,
                                            std::span<const RepositoryEntry> list) {
  std::vector<unsigned char> bytes(8 + list.size() * kRepositoryEntryBytes, 0);
  const std::int32_t head[2] = {kRepositoriesVersion, static_cast<std::int32_t>(list.size())};
  std::memcpy(bytes.data(), head, sizeof head);
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::size_t at = 8 + i * kRepositoryEntryBytes;
    PutFixed(bytes, at, list[i].name, kNameBytes);
    PutFixed(bytes, at + kNameBytes, list[i].path, kPathBytes);
  }
  return WriteWholeFile(file, bytes, "Could not write " + std::string(file));
}

int RemoveRepositoriesNamed(std::vector<RepositoryEntry>& list, std::string_view name) {
  return static_cast<int>(
      std::erase_if(list, [&](const RepositoryEntry& e) { return e.name == name; }));
}

std::optional<std::string> AddRepository(std::vector<RepositoryEntry>& list,
                                         RepositoryEntry entry) {
  const bool taken = std::any_of(list.begin(), list.end(),
                                 [&](const RepositoryEntry& e) { return e.name == entry.name; });
  if (taken) return "A repository with that name already exists";
  list.push_back(std::move(entry));
  return std::nullopt;
}

int CountTxtFiles(std::string_view folder) {
  std::error_code ec;
  fs::directory_iterator it(fs::path(folder), ec);
  if (ec) return 0;
  int count = 0;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    if (EndsWithTxt(it->path().filename().string()) && !it->is_directory(ec)) ++count;
  }
  return count;
}

std::optional<std::string> RepositoryObjectFile(std::string_view folder,
                                                std::string_view designation) {
  if (designation.find("..") != std::string_view::npos) return std::nullopt;
  if (designation.find('\\') != std::string_view::npos) return std::nullopt;
  std::string name(designation);
  std::replace(name.begin(), name.end(), '/', '_');
  if (!IsPlainFileName(name)) return std::nullopt;
  return std::string(folder) + "/" + name + ".txt";
}

int DeleteRepositoryTxtFiles(std::string_view folder,
                             std::span<const std::string> protectedFolders) {
  if (IsKeptFolder(folder, protectedFolders)) return -1;
  std::error_code ec;
  std::vector<fs::path> targets;
  fs::directory_iterator it(fs::path(folder), ec);
  if (ec) return 0;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    if (it->is_symlink(ec) || !it->is_regular_file(ec)) continue;
    if (EndsWithTxt(it->path().filename().string())) targets.push_back(it->path());
  }
  int removed = 0;
  for (const fs::path& target : targets) {
    if (fs::remove(target, ec)) ++removed;
  }
  return removed;
}

bool AppendToRepositoryFile(std::string_view path, std::string_view text) {
  std::string prefix;
  std::vector<char> bytes;
  if (ReadRegularFile(path, bytes) && !bytes.empty() && bytes.back() != '\n') prefix = "\r\n";
  return AppendWholeText(path, prefix + std::string(text));
}
