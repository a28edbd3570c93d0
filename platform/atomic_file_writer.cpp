/*
 * Replaces whole files by writing a temporary in the target's folder and renaming it over the
 * target. Open resolves the target, clears leftovers of dead writers and creates the temporary;
 * Write appends to it; Commit sets the mode, flushes if required, closes and renames. Until that
 * rename the target is untouched, and Discard, which the destructor also calls, removes the
 * temporary. The name made by TemporaryName carries the process id that WriterOf later parses, so
 * the two must change together.
 */
#include "platform/atomic_file_writer.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <random>

namespace {

// Temporary files are named "<file>.tmp.<pid>.<16 hex digits>".
constexpr std::string_view kMarker = ".tmp.";
constexpr std::size_t kTagDigits = 16;
// A temporary untouched for this long whose writer is gone is left over from a killed run.
constexpr std::time_t kStaleSeconds = 60;

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

std::string TemporaryName(const std::string& path) {
  std::random_device random;
  // Two 32-bit draws make a 64-bit tag, which the format pads to the 16 digits WriterOf insists
  // on.
  const std::uint64_t tag = (static_cast<std::uint64_t>(random()) << 32) ^ random();
  char suffix[64];
  std::snprintf(suffix, sizeof suffix, "%.*s%ld.%016llx", static_cast<int>(kMarker.size()),
                kMarker.data(), static_cast<long>(::getpid()),
                static_cast<unsigned long long>(tag));
  return path + suffix;
}

// The writer's process id when name is one of our temporary files.
std::optional<pid_t> WriterOf(std::string_view name) {
  if (name.size() < kTagDigits + 1) return std::nullopt;
  const std::string_view tag = name.substr(name.size() - kTagDigits);
  if (tag.find_first_not_of("0123456789abcdef") != std::string_view::npos) return std::nullopt;
  name.remove_suffix(kTagDigits);
  if (!name.ends_with('.')) return std::nullopt;
  name.remove_suffix(1);
  // Searching from the end lets the file's own name contain the marker: "a.tmp.b.tmp.123" still
  // yields 123. A marker at position 0 would leave no file name, so it is refused.
  const std::size_t marker = name.rfind(kMarker);
  if (marker == std::string_view::npos || marker == 0) return std::nullopt;
  const std::string_view digits = name.substr(marker + kMarker.size());
  pid_t pid = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
  // from_chars stops quietly at the first non-digit, so the end check is what rejects "12x".
  if (error != std::errc() || end != digits.data() + digits.size() || pid <= 0) return std::nullopt;
  return pid;
}

bool IsRunning(pid_t pid) {
  // Signal 0 delivers nothing and only tests for existence; EPERM means the process exists but
  // belongs to another user. This process counts as running, so its other open writers keep their
  // temporaries.
  return pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM;
}

void RemoveStaleTemporaries(const std::string& folder) {
  std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.c_str()));
  if (!dir) return;
  const int dirFd = ::dirfd(dir.get());
  const std::time_t now = std::time(nullptr);
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::optional<pid_t> writer = WriterOf(entry->d_name);
    if (!writer || IsRunning(*writer)) continue;
    struct stat info {};
    if (::fstatat(dirFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    // The age test also covers a writer whose id cannot be seen from here, such as one on another
    // machine sharing the folder: its file stays if it was modified within the last minute.
    if (S_ISREG(info.st_mode) && now - info.st_mtime >= kStaleSeconds)
      ::unlinkat(dirFd, entry->d_name, 0);
  }
}

std::string FolderOf(const std::string& path) {
  const std::size_t cut = path.rfind('/');
  // "a.dat" gives ".", "/a.dat" gives "/" and "/x/a.dat" gives "/x".
  if (cut == std::string::npos) return ".";
  return cut == 0 ? "/" : path.substr(0, cut);
}

// The file a rewrite of path replaces: path itself, or the file its symbolic link names.
std::optional<std::string> RewrittenFile(const std::string& path, struct stat& info, bool& exists) {
  exists = ::lstat(path.c_str(), &info) == 0;
  if (!exists) return errno == ENOENT ? std::optional(path) : std::nullopt;
  if (S_ISREG(info.st_mode)) return path;
  std::error_code error;
  if (!S_ISLNK(info.st_mode)) return std::nullopt;
  std::string target = std::filesystem::canonical(path, error).string();
  // stat overwrites the link's data in info with the target's, so Open copies the mode of the real
  // file.
  if (error || ::stat(target.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return target;
}

}  // namespace

AtomicFileWriter::~AtomicFileWriter() {
  Discard();
}

bool AtomicFileWriter::Open(std::string_view path, std::optional<mode_t> newFileMode, Flush flush) {
  Discard();
  error_ = 0;
  struct stat info {};
  bool exists = false;
  const std::optional<std::string> target =
      path.empty() ? std::nullopt : RewrittenFile(std::string(path), info, exists);
  if (!target) {
    error_ = !exists ? (path.empty() ? ENOENT : errno) : S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    return false;
  }
  RemoveStaleTemporaries(FolderOf(*target));
  written_ = started_ = 0;
  // O_EXCL refuses a name already in use, and only that error is worth another random tag; any
  // other ends the loop at once.
  for (int attempt = 0; attempt < 8 && !fd_; ++attempt) {
    temporary_ = TemporaryName(*target);
    fd_ = UniqueFd(::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!fd_ && errno != EEXIST) break;
  }
  if (!fd_) {
    error_ = errno;
    temporary_.clear();
    return false;
  }
  target_ = *target;
  mode_ = exists ? std::optional<mode_t>(info.st_mode & 07777) : newFileMode;
  // An existing file is flushed before its replacement even under kWhenReplacing.
  flush_ = exists || flush == Flush::kAlways;
  return true;
}

bool AtomicFileWriter::Write(std::span<const unsigned char> bytes) {
  if (!fd_) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::write(fd_.get(), bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    // A short write just advances done, but a write of 0 bytes would loop forever, so it is
    // reported as a full disk.
    if (put <= 0) {
      error_ = put < 0 ? errno : ENOSPC;
      return false;
    }
    done += static_cast<std::size_t>(put);
  }
  written_ += done;
  StartWriteback();
  return true;
}

// The disk starts on what is written while the rest is made, so that the flush in Commit waits
// for the last piece only. A hint: its failure changes nothing.
void AtomicFileWriter::StartWriteback() {
  constexpr off_t kWritebackStep = off_t{8} << 20;
  // With pieces of 3 MiB, the third brings the pending amount to 9 MiB, past the 8 MiB step, and
  // starts the writeback.
  if (!flush_ || written_ - started_ < kWritebackStep) return;
  ::sync_file_range(fd_.get(), started_, written_ - started_, SYNC_FILE_RANGE_WRITE);
  started_ = written_;
}

bool AtomicFileWriter::Write(std::string_view text) {
  return Write(std::span(reinterpret_cast<const unsigned char*>(text.data()), text.size()));
}

bool AtomicFileWriter::Commit() {
  if (!fd_) return false;
  // Both steps come before the rename, so the target's name never shows a file with the wrong mode
  // or, when flushing, with data not yet on disk.
  bool ok = (!mode_ || ::fchmod(fd_.get(), *mode_) == 0) && (!flush_ || ::fsync(fd_.get()) == 0);
  if (!ok) error_ = errno;
  // The close runs even after a failure, but its errno is kept only when nothing failed earlier.
  if (!fd_.Close() && ok) {
    error_ = errno;
    ok = false;
  }
  if (ok && ::rename(temporary_.c_str(), target_.c_str()) != 0) {
    error_ = errno;
    ok = false;
  }
  if (!ok) {
    Discard();
    return false;
  }
  // The temporary's name is gone after the rename; clearing it keeps a later Discard from
  // unlinking that path.
  temporary_.clear();
  return true;
}

// Leaves error_ alone, so the reason survives the cleanup in Commit. A repeated call finds no name
// and unlinks nothing.
void AtomicFileWriter::Discard() {
  fd_ = UniqueFd();
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}
