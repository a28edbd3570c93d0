#include "tracker/numbered_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "foundation/printf_text.h"

namespace {

constexpr int kHighestNumber = 9999;
constexpr int kAttempts = 1000;

}  // namespace

std::optional<NumberedFile> CreateNumberedFile(std::string_view folder, const char* pattern,
                                               const std::function<int()>& pick) {
  std::random_device entropy;
  std::mt19937 random(entropy());
  std::uniform_int_distribution<int> numbers(0, kHighestNumber);
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const int number = pick ? pick() : numbers(random);
    std::string path = std::string(folder) + "/" + PrintfText(pattern, number);
    UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (fd) return NumberedFile{std::move(path), std::move(fd)};
    if (errno != EEXIST) return std::nullopt;
  }
  return std::nullopt;
}

bool WriteAllText(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}
