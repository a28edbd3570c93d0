#include "foundation/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

std::optional<RegularFile> OpenRegularFile(std::string_view path) {
  // Without O_NONBLOCK the open itself waits for a writer on a FIFO.
  UniqueFd fd(::open(std::string(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  struct stat info {};
  if (!fd || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return std::nullopt;
  return RegularFile{std::move(fd), static_cast<std::uint64_t>(info.st_size),
                     static_cast<std::uint32_t>(info.st_mode & 07777)};
}

bool ReadFullyAt(int fd, std::uint64_t offset, std::span<unsigned char> out) {
  for (std::size_t done = 0; done < out.size();) {
    const ssize_t got =
        ::pread(fd, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += static_cast<std::size_t>(got);
  }
  return true;
}
