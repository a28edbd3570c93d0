#include "foundation/key_value_settings.h"

#include <cstdio>
#include <sstream>

#include "foundation/paths.h"

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

}  // namespace

void ReadKeyValueSettings(
    std::string_view fileName, std::string_view valueName,
    const std::function<bool(std::string_view key, std::string_view value)>& set) {
  std::string text;
  const std::string path = DataFolderFile("/" + std::string(fileName));
  if (path.empty() || !ReadUtf8TextFile(path, text)) return;
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    std::string_view view = line;
    view = Trim(view.substr(0, view.find('#')));
    if (view.empty()) continue;
    const std::size_t equals = view.find('=');
    const bool read = equals != std::string_view::npos &&
                      set(Trim(view.substr(0, equals)), Trim(view.substr(equals + 1)));
    // A line in another form would otherwise leave its setting at the default unnoticed.
    if (!read)
      std::fprintf(stderr, "%s: line %d not read (expected key=%.*s with a known key): %.*s\n",
                   path.c_str(), number, static_cast<int>(valueName.size()), valueName.data(),
                   static_cast<int>(view.size()), view.data());
  }
}
