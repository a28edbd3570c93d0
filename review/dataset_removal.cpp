#include "review/dataset_removal.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "foundation/paths.h"

namespace review {

namespace {

namespace fs = std::filesystem;

std::string Join(std::string_view folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  std::string path(folder);
  if (path.back() != '/' && path.back() != '\\') path += '/';
  path += name;
  return path;
}

std::string WithoutTrailingSeparators(std::string_view path) {
  std::string text(path);
  while (text.size() > 1 && (text.back() == '/' || text.back() == '\\')) text.pop_back();
  return text;
}

fs::path Resolved(std::string_view path) {
  std::error_code error;
  fs::path p = fs::weakly_canonical(fs::absolute(fs::path(path), error), error);
  return p.lexically_normal();
}

bool SameOrInside(const fs::path& inner, const fs::path& outer) {
  auto o = outer.begin(), i = inner.begin();
  for (; o != outer.end() && !o->empty(); ++o, ++i)
    if (i == inner.end() || *i != *o) return false;
  return true;
}

bool SameBytes(const fs::path& a, const fs::path& b) {
  std::error_code error;
  if (fs::file_size(a, error) != fs::file_size(b, error) || error) return false;
  std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
  if (!fa || !fb) return false;
  constexpr std::size_t kChunk = 1 << 16;
  std::vector<char> ba(kChunk), bb(kChunk);
  while (fa && fb) {
    fa.read(ba.data(), kChunk);
    fb.read(bb.data(), kChunk);
    if (fa.gcount() != fb.gcount()) return false;
    if (!std::equal(ba.begin(), ba.begin() + fa.gcount(), bb.begin())) return false;
  }
  return fa.eof() && fb.eof();
}

bool CopyLink(const fs::path& source, const fs::path& target) {
  std::error_code error;
  const fs::path to = fs::read_symlink(source, error);
  if (error) return false;
  if (fs::is_symlink(fs::symlink_status(target, error))) fs::remove(target, error);
  fs::create_symlink(to, target, error);
  return !error && fs::read_symlink(target, error) == to && !error;
}

bool CopyTree(const fs::path& target, const fs::path& source) {
  std::error_code error;
  fs::create_directories(target, error);
  if (error || !fs::is_directory(target, error)) return false;
  fs::directory_iterator it(source, error);
  if (error) return false;
  for (; it != fs::directory_iterator(); it.increment(error)) {
    const fs::path from = it->path();
    const fs::path to = target / from.filename();
    const fs::file_type type = it->symlink_status(error).type();
    bool copied = false;
    if (type == fs::file_type::directory)
      copied = CopyTree(to, from);
    else if (type == fs::file_type::symlink)
      copied = CopyLink(from, to);
    else if (type == fs::file_type::regular)
      copied = CopyFileNarrow(from.string(), to.string(), false) && SameBytes(from, to);
    if (!copied) return false;
  }
  return !error;
}

bool Exists(std::string_view path) {
  std::error_code error;
  return fs::symlink_status(fs::path(path), error).type() != fs::file_type::not_found && !error;
}

}  // namespace

std::string DatasetBaseName(std::string_view name) {
  for (std::size_t i = 0; i + 1 < name.size(); ++i) {
    if (name[i] != '_') continue;
    if (i + 2 == name.size() || name[i + 2] == '_') return std::string(name.substr(0, i));
  }
  return std::string(name);
}

std::vector<std::string> DatasetFolderGroup(std::string_view datasetFolder, bool includeParent) {
  const std::string dataset = WithoutTrailingSeparators(datasetFolder);
  const std::string parent = GetDirectoryPart(dataset);
  if (includeParent) return {parent};
  const std::string base = DatasetBaseName(GetFileNamePart(dataset));
  std::vector<std::string> names;
  std::error_code error;
  fs::directory_iterator it(fs::path(parent.empty() ? "." : parent), error);
  for (; !error && it != fs::directory_iterator(); it.increment(error)) {
    std::error_code statusError;
    if (it->symlink_status(statusError).type() != fs::file_type::directory) continue;
    const std::string name = it->path().filename().string();
    if (DatasetBaseName(name) == base) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  std::vector<std::string> group;
  for (const std::string& name : names) group.push_back(Join(parent, name));
  return group;
}

bool CopyFolderTree(std::string_view target, std::string_view source) {
  const fs::path to = Resolved(target), from = Resolved(source);
  if (SameOrInside(to, from) || SameOrInside(from, to)) return false;
  return CopyTree(to, from);
}

DatasetRemoval RemoveDatasetFolders(const DatasetRemovalRequest& request) {
  DatasetRemoval result;
  const std::vector<std::string> group =
      DatasetFolderGroup(request.datasetFolder, request.includeParent);
  if (request.archiveFolder) {
    for (const std::string& folder : group) {
      const std::string target = Join(*request.archiveFolder, GetFileNamePart(folder));
      if (!CopyFolderTree(target, folder)) {
        result.copyFailed = true;
        result.kept = group;
        return result;
      }
    }
  }
  for (const std::string& folder : group) {
    DeleteFolderContents(folder, true, request.protectedFolders);
    if (Exists(folder)) {
      result.kept.push_back(folder);
      continue;
    }
    result.removed.push_back(folder);
    if (request.log) request.log(folder);
  }
  return result;
}

}  // namespace review
