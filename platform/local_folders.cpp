#include "platform/local_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>
#include <vector>

namespace platform {
namespace {

std::string_view EnvValue(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string_view(value) : std::string_view();
}

std::string WithoutTrailingSeparators(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string HomeFromPasswordDatabase() {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
      !found->pw_dir) {
    return {};
  }
  return found->pw_dir;
}

}  // namespace

std::string HomeFolder() {
  std::string_view home = EnvValue("HOME");
  if (!home.empty()) return WithoutTrailingSeparators(std::string(home));
  return WithoutTrailingSeparators(HomeFromPasswordDatabase());
}

std::optional<std::string> ProgramDataFolder() {
  std::string_view own = EnvValue("VARNU_DATA_DIR");
  if (!own.empty()) return WithoutTrailingSeparators(std::string(own));
  std::string_view xdg = EnvValue("XDG_DATA_HOME");
  if (!xdg.empty() && xdg.front() == '/') {
    return WithoutTrailingSeparators(std::string(xdg)) + "/Varnu";
  }
  std::string_view home = EnvValue("HOME");
  if (home.empty()) return std::nullopt;
  return WithoutTrailingSeparators(std::string(home)) + "/.local/share/Varnu";
}

std::string ExecutableFolder() {
  std::vector<char> buffer(4096);
  for (;;) {
    ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) return {};
    if (static_cast<size_t>(length) < buffer.size()) {
      std::string path(buffer.data(), static_cast<size_t>(length));
      size_t cut = path.find_last_of('/');
      return cut == std::string::npos ? path : path.substr(0, cut);
    }
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace platform
