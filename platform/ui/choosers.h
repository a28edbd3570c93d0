#pragma once
// File and folder choosers. Tests install an answerer in place of the dialogs.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

struct ChooserRequest {
  enum class Kind { OpenFile, SaveFile, Folder, Folders } kind = Kind::OpenFile;
  std::string title;
  std::string filter;  // "Text files (*.txt)|*.txt|All Files (*.*)|*.*||"
  std::string initial;
};

using ChooserHandler = std::function<std::optional<std::string>(const ChooserRequest&)>;

ChooserHandler SetChooserHandler(ChooserHandler handler);
// The chosen path, or nothing when the user cancelled.
std::optional<std::string> Choose(const ChooserRequest& request);
// Several folders at once (kind Folders); an answerer gives them one a line.
std::optional<std::vector<std::string>> ChooseFolders(ChooserRequest request);

}  // namespace platform::ui
