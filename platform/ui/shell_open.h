#pragma once
// Opening a file with the desktop's program for its type (the shell's "open" verb). Tests
// install a handler in place of the desktop.

#include <functional>
#include <string>
#include <string_view>

namespace platform::ui {

using ShellOpenHandler = std::function<bool(const std::string& path)>;

// Returns the previous handler.
ShellOpenHandler SetShellOpenHandler(ShellOpenHandler handler);
// False when nothing could be started for the file.
bool ShellOpen(std::string_view path);
// A web address in the desktop's browser, through the same handler; false for any scheme but
// http and https.
bool ShellOpenUrl(std::string_view url);

}  // namespace platform::ui
