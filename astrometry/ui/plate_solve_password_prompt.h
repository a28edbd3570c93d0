#pragma once
// The question for the plate-solve service password when a run starts. What is typed is never
// shown; the answer goes back to the caller and nowhere else.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform::ui {
class CWnd;
}

// The password typed for userName, or nothing when the user cancelled.
using PlateSolvePasswordPrompt = std::function<std::optional<std::string>(
    platform::ui::CWnd* parent, std::string_view userName)>;

// A modal "Plate Solve Service" dialog with an edit in password echo mode.
std::optional<std::string> AskPlateSolvePassword(platform::ui::CWnd* parent,
                                                 std::string_view userName);
