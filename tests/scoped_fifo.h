#pragma once
// A FIFO where a reader expects a regular file. A reader that blocks on it fails the test
// instead of hanging it: the read runs on its own thread, and after a generous wait the FIFO's
// write side is opened and closed, which lets a blocked open or read return.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <optional>
#include <string>

namespace varnu::test {

class ScopedFifo {
 public:
  explicit ScopedFifo(std::filesystem::path path) : path_(std::move(path)) {
    made_ = ::mkfifo(path_.c_str(), 0600) == 0;
  }
  ~ScopedFifo() {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }
  ScopedFifo(const ScopedFifo&) = delete;
  ScopedFifo& operator=(const ScopedFifo&) = delete;

  bool made() const { return made_; }
  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }

  // What read returned; nothing when it was still blocked after the wait.
  template <class Read>
  auto ReadWithin(Read read, std::chrono::seconds wait = std::chrono::seconds(30)) const
      -> std::optional<decltype(read())> {
    auto future = std::async(std::launch::async, std::move(read));
    const bool returned = future.wait_for(wait) == std::future_status::ready;
    if (!returned) Unblock();
    auto result = future.get();
    if (!returned) return std::nullopt;
    return result;
  }

 private:
  // Read and write side at once never blocks on Linux; closing it leaves the reader at the end.
  void Unblock() const {
    const int fd = ::open(path_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) ::close(fd);
  }

  std::filesystem::path path_;
  bool made_ = false;
};

}  // namespace varnu::test
