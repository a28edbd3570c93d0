#pragma once
// The lock of an automatic run's output folder: "run.lock" in it names the process that works
// there (pid and the date and time it started), which holds an exclusive lock on the file for its
// whole life. The system drops that lock when the process ends, however it ends, so a lock is taken
// over only once its process is gone, and a reused pid never keeps it.

#include <optional>
#include <string>
#include <string_view>

#include "platform/unique_fd.h"

namespace review {

inline constexpr std::string_view kRunLockName = "run.lock";

class RunFolderLock {
 public:
  // Takes folder/run.lock, making the folder when missing. None, with the reason in error, when
  // a live process holds it or it cannot be made.
  static std::optional<RunFolderLock> Take(const std::string& folder, std::string& error);

  // Releasing the lock also removes the file, and the folder when nothing else is in it.
  ~RunFolderLock();
  RunFolderLock(RunFolderLock&&) noexcept = default;
  RunFolderLock& operator=(RunFolderLock&&) noexcept = default;

  const std::string& Folder() const { return folder_; }

 private:
  RunFolderLock(UniqueFd fd, std::string folder) : fd_(std::move(fd)), folder_(std::move(folder)) {}

  UniqueFd fd_;
  std::string folder_;
};

// True when folder holds its run.lock and nothing else.
bool HoldsOnlyRunLock(const std::string& folder);

}  // namespace review
