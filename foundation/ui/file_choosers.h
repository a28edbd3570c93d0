#pragma once
// Choosers and window-text helpers that every window uses.

#include <string>
#include <string_view>

#include "platform/messages.h"
#include "platform/ui/wnd.h"

// An open-file chooser; on OK the chosen path goes into the edit control. 1 when chosen.
// The filter reads "Text files (*.txt)|*.txt|All Files (*.*)|*.*||".
int BrowseForFileIntoEdit(platform::ui::CWnd* edit, std::string_view filter);

// The folder chooser "Select Folder" (or title); on OK the folder goes into the edit control and
// into out where each is given. False on Cancel, with nothing changed.
bool BrowseForFolder(platform::ui::CWnd* edit, std::string* out,
                     std::string_view title = "Select Folder");

int ShowMessageBoxNarrow(platform::WindowHandle owner, std::string_view text,
                         std::string_view caption, unsigned type);
void SetWindowTextNarrow(platform::ui::CWnd* window, std::string_view text);
// At most maxCount - 1 bytes of the window's text, never splitting a character.
std::string GetWindowTextNarrow(const platform::ui::CWnd* window, size_t maxCount);
