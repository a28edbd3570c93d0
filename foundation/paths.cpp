#include "foundation/paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/binary_io.h"
#include "foundation/regular_file.h"
#include "platform/atomic_file_writer.h"
#include "platform/local_folders.h"
#include "platform/message_box.h"
#include "platform/unique_fd.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kSeparators = "/\\";
constexpr std::size_t kCopyBlockBytes = 1 << 20;

// Owns one directory stream.
struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};
using UniqueDir = std::unique_ptr<DIR, DirCloser>;

std::string CanonicalOrNormal(const std::string& path) {
  std::error_code ec;
  fs::path canonical = fs::canonical(path, ec);
  if (!ec) return canonical.string();
  fs::path normal = fs::absolute(path, ec).lexically_normal();
  std::string text = normal.string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

// True when folder is inner or one of its ancestors (both canonical).
bool IsSameOrAncestor(const std::string& folder, const std::string& inner) {
  if (folder == "/" || folder == inner) return true;
  return inner.size() > folder.size() && inner.compare(0, folder.size(), folder) == 0 &&
         inner[folder.size()] == '/';
}

// folder without trailing separators and "." components, so that its last component is the
// folder itself ("a/link/." names the link, not what it points to).
std::string WithoutTrailingDots(std::string_view folder) {
  std::string path(folder);
  for (;;) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    if (path.size() > 1 && path.ends_with("/.")) {
      path.resize(path.size() - 2);
      if (path.empty()) path.assign(1, '/');
    } else {
      return path;
    }
  }
}

bool IsProtected(const std::string& canonicalFolder, std::span<const std::string> extra) {
  std::vector<std::string> guarded = {"/", platform::HomeFolder()};
  if (auto data = platform::ProgramDataFolder()) guarded.push_back(*data);
  guarded.insert(guarded.end(), extra.begin(), extra.end());
  for (const std::string& path : guarded) {
    if (!path.empty() && IsSameOrAncestor(canonicalFolder, CanonicalOrNormal(path))) return true;
  }
  return false;
}

std::vector<std::string> EntryNames(int dirFd) {
  std::vector<std::string> names;
  int listFd = ::dup(dirFd);
  if (listFd < 0) return names;
  UniqueDir dir(::fdopendir(listFd));
  if (!dir) {
    ::close(listFd);
    return names;
  }
  while (dirent* entry = ::readdir(dir.get())) {
    std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  return names;
}

void ClearFolder(int dirFd, bool removeFolders);

void RemoveEntry(int dirFd, const std::string& name, bool removeFolders) {
  struct stat info {};
  if (::fstatat(dirFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return;
  if (!S_ISDIR(info.st_mode)) {
    ::unlinkat(dirFd, name.c_str(), 0);
    return;
  }
  UniqueFd sub(::openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!sub) return;
  ClearFolder(sub.get(), removeFolders);
  sub.Close();
  if (removeFolders) ::unlinkat(dirFd, name.c_str(), AT_REMOVEDIR);
}

// Single failures are ignored, as a partly cleared folder is still worth clearing further.
void ClearFolder(int dirFd, bool removeFolders) {
  for (const std::string& name : EntryNames(dirFd)) RemoveEntry(dirFd, name, removeFolders);
}

std::optional<std::string> ReadAll(std::string_view path) {
  auto bytes = ReadWholeFile(path, std::numeric_limits<std::uint64_t>::max());
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

// Copies through AtomicFileWriter; a new target gets the source's permissions.
bool CopyThroughTemporary(const std::string& source, const std::string& target) {
  const std::optional<RegularFile> in = OpenRegularFile(source);
  if (!in) return false;
  AtomicFileWriter out;
  if (!out.Open(target, in->permissions & 0777)) return false;
  std::vector<unsigned char> block(kCopyBlockBytes);
  for (;;) {
    const ssize_t got = ::read(in->fd.get(), block.data(), block.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return out.Commit();
    if (!out.Write(std::span(block.data(), static_cast<std::size_t>(got)))) return false;
  }
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  std::string path(folder);
  path += '/';
  path += name;
  return path;
}

// Where a move to target lands: target itself, or the regular file its symbolic link names, so
// that the link stays; nothing for a link to nothing or to something else.
std::optional<std::string> MoveDestination(const std::string& target) {
  struct stat info {};
  if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return target;
  std::error_code ec;
  std::string named = fs::canonical(target, ec).string();
  if (ec || ::stat(named.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return named;
}

bool MoveFile(std::string_view source, std::string_view target, bool replace) {
  const std::string from(source);
  struct stat info {};
  struct stat existing {};
  if (::lstat(from.c_str(), &info) != 0) return false;
  if (!replace && ::lstat(std::string(target).c_str(), &existing) == 0) return false;
  const std::optional<std::string> to = MoveDestination(std::string(target));
  if (!to) return false;
  if (::rename(from.c_str(), to->c_str()) == 0) return true;
  // Another file system: a plain file is copied, then its source removed.
  if (errno != EXDEV || !S_ISREG(info.st_mode)) return false;
  return CopyThroughTemporary(from, *to) && ::unlink(from.c_str()) == 0;
}

}  // namespace

bool GetDataFolder(std::string& out) {
  std::optional<std::string> folder = platform::ProgramDataFolder();
  if (!folder) {
    platform::MessageBox(platform::WindowHandle{},
                         "SHGetFolderPath(...) failed for CSIDL_LOCAL_APPDATA", "Error",
                         platform::MB_OK);
    return false;
  }
  std::error_code ec;
  fs::create_directories(*folder, ec);
  out = *folder;
  return true;
}

std::string DataFolder() {
  std::string folder;
  GetDataFolder(folder);
  return folder;
}

std::string DataFolderFile(std::string_view relative) {
  std::string folder;
  if (!GetDataFolder(folder)) return {};
  return folder.append(relative);
}

std::string GetExeFolder() {
  return platform::ExecutableFolder();
}

std::string GetDirectoryPart(std::string_view path) {
  size_t cut = path.find_last_of(kSeparators);
  if (cut == std::string_view::npos) return {};
  std::string part(path.substr(0, cut));
  if (!part.empty() && part.back() == ':') part += '\\';
  return part;
}

std::string GetFileNamePart(std::string_view path) {
  size_t cut = path.find_last_of(kSeparators);
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

std::string GetExtension(std::string_view path) {
  size_t dot = path.rfind('.');
  return dot == std::string_view::npos ? std::string() : std::string(path.substr(dot + 1));
}

std::string RemoveExtension(std::string_view path) {
  std::string folder = GetDirectoryPart(path);
  std::string name = GetFileNamePart(path);
  size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.resize(dot);
  return folder.empty() ? name : JoinPath(folder, name);
}

bool IsPlainFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

bool FileExists(std::string_view path) {
  std::error_code ec;
  return fs::exists(fs::path(path), ec);
}

bool CopyFileNarrow(std::string_view source, std::string_view target, bool failIfExists) {
  if (failIfExists && FileExists(target)) return false;
  return CopyThroughTemporary(std::string(source), std::string(target));
}

bool CopyFileBetweenFolders(std::string_view sourceFolder, std::string_view name,
                            std::string_view targetFolder, bool failIfExists) {
  return CopyFileNarrow(JoinPath(sourceFolder, name), JoinPath(targetFolder, name), failIfExists);
}

bool MoveFileNarrow(std::string_view source, std::string_view target) {
  return MoveFile(source, target, false);
}

bool MoveFileReplace(std::string_view source, std::string_view target) {
  return MoveFile(source, target, true);
}

bool IsDeletionRefused(std::string_view folder, std::span<const std::string> protectedFolders) {
  const std::string path = WithoutTrailingDots(folder);
  struct stat info {};
  if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) return true;
  return IsProtected(CanonicalOrNormal(path), protectedFolders);
}

namespace {

// The folder opened for deletion; none (with cleared set to what the caller returns) when it
// is missing, a link or protected.
UniqueFd OpenForDeletion(const std::string& path, std::span<const std::string> protectedFolders,
                         bool& cleared) {
  struct stat info {};
  cleared = ::lstat(path.c_str(), &info) != 0;
  if (cleared || IsDeletionRefused(path, protectedFolders)) return UniqueFd();
  cleared = true;
  return UniqueFd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

}  // namespace

bool DeleteFolderContents(std::string_view folder, bool removeFolders,
                          std::span<const std::string> protectedFolders) {
  const std::string path = WithoutTrailingDots(folder);
  bool cleared = false;
  UniqueFd dir = OpenForDeletion(path, protectedFolders, cleared);
  if (!dir) return cleared;
  ClearFolder(dir.get(), removeFolders);
  dir.Close();
  return !removeFolders || ::rmdir(path.c_str()) == 0;
}

bool DeleteFolderContentsExcept(std::string_view folder, std::string_view keptName,
                                std::span<const std::string> protectedFolders) {
  bool cleared = false;
  UniqueFd dir = OpenForDeletion(WithoutTrailingDots(folder), protectedFolders, cleared);
  if (!dir) return cleared;
  for (const std::string& name : EntryNames(dir.get()))
    if (name != keptName) RemoveEntry(dir.get(), name, true);
  return true;
}

bool ReadUtf8TextFile(std::string_view path, std::string& out) {
  std::optional<std::string> raw = ReadAll(path);
  if (!raw) return false;
  std::string_view text = *raw;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::string result;
  result.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    result += text[i];
  }
  out = std::move(result);
  return true;
}
