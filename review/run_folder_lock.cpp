#include "review/run_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <system_error>

#include "foundation/printf_text.h"
#include "foundation/time_conversions.h"

namespace fs = std::filesystem;

namespace review {

namespace {

// The start of this process in clock ticks after boot (field 22 of /proc/self/stat).
std::optional<long long> StartTicks() {
  std::ifstream in("/proc/self/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos || close + 2 > stat.size()) return std::nullopt;
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  for (int i = 3; i <= 22 && fields >> field; ++i) {
  }
  long long ticks = 0;
  const auto [end, problem] = std::from_chars(field.data(), field.data() + field.size(), ticks);
  if (problem != std::errc() || end != field.data() + field.size()) return std::nullopt;
  return ticks;
}

// Seconds since 1970 of the system's boot ("btime" of /proc/stat).
std::optional<long long> BootTime() {
  std::ifstream in("/proc/stat");
  for (std::string key; in >> key;) {
    if (key == "btime") {
      long long seconds = 0;
      if (in >> seconds) return seconds;
      return std::nullopt;
    }
    in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
  }
  return std::nullopt;
}

// "2026-03-04 21:05:09 UTC", the start of this process; "?" when the system does not say.
std::string StartTime() {
  const std::optional<long long> ticks = StartTicks();
  const std::optional<long long> boot = BootTime();
  const long perSecond = ::sysconf(_SC_CLK_TCK);
  if (!ticks || !boot || perSecond <= 0) return "?";
  const std::int64_t start = *boot + *ticks / perSecond;
  const std::tm* utc = TimeToCalendarUtc(&start);
  char text[64];
  if (!utc || std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", utc) == 0) return "?";
  return text;
}

// "pid 1234 started 2026-03-04 21:05:09 UTC": what the holder wrote, as far as it can be read.
std::string Holder(int fd) {
  char text[128] = {};
  const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
  std::string holder = n > 0 ? std::string(text, static_cast<std::size_t>(n)) : "";
  while (!holder.empty() && (holder.back() == '\n' || holder.back() == '\r')) holder.pop_back();
  return holder.empty() ? "a process that is still starting" : holder;
}

bool SameFile(int fd, const std::string& path) {
  struct stat open {
  }, named{};
  return ::fstat(fd, &open) == 0 && ::lstat(path.c_str(), &named) == 0 &&
         open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

std::string LockPath(const std::string& folder) {
  return folder + "/" + std::string(kRunLockName);
}

}  // namespace

bool HoldsOnlyRunLock(const std::string& folder) {
  std::error_code ec;
  int entries = 0;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (++entries > 1 || it->path().filename() != kRunLockName) return false;
  return !ec && entries == 1;
}

RunFolderLock::~RunFolderLock() {
  if (!fd_ || !HoldsOnlyRunLock(folder_)) return;
  // Still held while the file goes, so that no other run takes the file being removed.
  ::unlink(LockPath(folder_).c_str());
  ::rmdir(folder_.c_str());
}

std::optional<RunFolderLock> RunFolderLock::Take(const std::string& folder, std::string& error) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  const std::string path = LockPath(folder);
  // A holder may have replaced the file between our open and our lock: then once more.
  for (int attempt = 0; attempt < 3; ++attempt) {
    UniqueFd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644));
    struct stat info {};
    if (!fd || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
      error = PrintfText("Cannot take the run lock '%s': %s", path.c_str(),
                         fd ? "not a regular file" : std::strerror(errno));
      return std::nullopt;
    }
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK) {
        error = PrintfText("Cannot take the run lock '%s': %s", path.c_str(), std::strerror(errno));
        return std::nullopt;
      }
      error = PrintfText(
          "Another run (%s) is working in '%s'; this run does not start. Its lock is '%s'.",
          Holder(fd.get()).c_str(), folder.c_str(), path.c_str());
      return std::nullopt;
    }
    if (!SameFile(fd.get(), path)) continue;
    const std::string holder =
        PrintfText("pid %i started %s\n", static_cast<int>(::getpid()), StartTime().c_str());
    if (::ftruncate(fd.get(), 0) != 0 || ::pwrite(fd.get(), holder.data(), holder.size(), 0) !=
                                             static_cast<ssize_t>(holder.size())) {
      error = PrintfText("Cannot write the run lock '%s': %s", path.c_str(), std::strerror(errno));
      return std::nullopt;
    }
    return RunFolderLock(std::move(fd), folder);
  }
  error = PrintfText("Cannot take the run lock '%s': it keeps being replaced", path.c_str());
  return std::nullopt;
}

}  // namespace review
