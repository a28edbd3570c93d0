#include "foundation/password_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "foundation/regular_file.h"

namespace {

constexpr std::uint64_t kMaxPasswordFileBytes = 4096;

}  // namespace

std::optional<std::string> ReadPasswordFile(std::string_view path, std::string& error) {
  auto file = OpenRegularFile(path);
  struct stat info {};
  if (!file || ::fstat(file->fd.get(), &info) != 0) {
    error = "the password file cannot be read as a regular file";
    return std::nullopt;
  }
  if (info.st_uid != ::geteuid() || (info.st_mode & 077) != 0) {
    error = "the password file must belong to this user and have mode 0600";
    return std::nullopt;
  }
  if (file->size > kMaxPasswordFileBytes) {
    error = "the password file is too large";
    return std::nullopt;
  }
  std::vector<unsigned char> bytes(static_cast<std::size_t>(file->size));
  if (!ReadFullyAt(file->fd.get(), 0, bytes)) {
    error = "the password file cannot be read";
    return std::nullopt;
  }
  const auto lineEnd = std::find_if(bytes.begin(), bytes.end(),
                                    [](unsigned char c) { return c == '\r' || c == '\n'; });
  std::string password(bytes.begin(), lineEnd);
  std::fill(bytes.begin(), bytes.end(), 0);
  if (password.empty()) {
    error = "the password file holds no password";
    return std::nullopt;
  }
  return password;
}
