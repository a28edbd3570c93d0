#include "foundation/checked_file_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/atomic_file_writer.h"
#include "platform/unique_fd.h"

namespace {

bool WriteAll(int fd, std::string_view text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t put = ::write(fd, text.data() + done, text.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    done += static_cast<std::size_t>(put);
  }
  return true;
}

}  // namespace

std::string CouldNotWriteText(std::string_view path) {
  return "Could not write '" + std::string(path) + "'";
}

std::string CouldNotWriteText(std::string_view path, int error) {
  if (error == 0) return CouldNotWriteText(path);
  return CouldNotWriteText(path) + ": " + std::error_code(error, std::generic_category()).message();
}

std::string CannotCreateReason(std::string_view path) {
  namespace fs = std::filesystem;
  const auto reason = [](int code) {
    return std::error_code(code, std::generic_category()).message();
  };
  fs::path folder = fs::path(path).parent_path();
  if (folder.empty()) folder = ".";
  std::error_code error;
  while (!fs::exists(fs::symlink_status(folder, error)) && folder.has_relative_path()) {
    folder = folder.parent_path();
    if (folder.empty()) folder = ".";
  }
  if (!fs::is_directory(folder, error)) return reason(ENOTDIR);
  // A trial name someone else holds says nothing about the folder: the next one is tried.
  for (int attempt = 0; attempt < 8; ++attempt) {
    const std::string trial =
        (folder / (".write-check-" + std::to_string(::getpid()) + "-" + std::to_string(attempt)))
            .string();
    const UniqueFd fd(::open(trial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (fd) {
      ::unlink(trial.c_str());
      return {};
    }
    if (errno != EEXIST) return reason(errno);
  }
  return {};
}

std::string ReasonSuffix(std::string_view path) {
  const std::string reason = CannotCreateReason(path);
  return reason.empty() ? reason : ": " + reason;
}

std::optional<std::string> WriteWholeFile(std::string_view path,
                                          std::span<const unsigned char> bytes,
                                          std::string_view openFailure) {
  AtomicFileWriter file;
  if (!file.Open(path)) return std::string(openFailure);
  if (!file.Write(bytes) || !file.Commit()) return CouldNotWriteText(path);
  return std::nullopt;
}

std::optional<std::string> WriteWholeFile(std::string_view path, std::string_view text,
                                          std::string_view openFailure) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  return WriteWholeFile(path, std::span(bytes, text.size()), openFailure);
}

std::optional<std::string> WriteWholeFileGivingReason(std::string_view path,
                                                      std::span<const unsigned char> bytes) {
  AtomicFileWriter file;
  if (!file.Open(path) || !file.Write(bytes) || !file.Commit())
    return CouldNotWriteText(path, file.error());
  return std::nullopt;
}

std::optional<std::string> WriteWholeFileGivingReason(std::string_view path,
                                                      std::string_view text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  return WriteWholeFileGivingReason(path, std::span(bytes, text.size()));
}

bool AppendWholeText(std::string_view path, std::string_view text) {
  // Non-blocking, so a FIFO in the file's place is refused instead of waited on.
  UniqueFd fd(::open(std::string(path).c_str(),
                     O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_CLOEXEC, 0666));
  struct stat info {};
  if (!fd || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  const bool written = WriteAll(fd.get(), text) && ::fsync(fd.get()) == 0;
  if (!written) (void)::ftruncate(fd.get(), info.st_size);
  return fd.Close() && written;
}
