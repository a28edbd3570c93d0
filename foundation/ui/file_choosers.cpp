/*
 * Wraps the platform's choosers, message box and window-text calls; the helpers that take a window
 * pointer skip a null one. Both choosers return before touching their targets when no path was
 * chosen, so a cancel leaves the edit control and the output string as they were.
 */
#include "foundation/ui/file_choosers.h"

#include "platform/message_box.h"
#include "platform/ui/choosers.h"

using platform::ui::ChooserRequest;

int BrowseForFileIntoEdit(platform::ui::CWnd* edit, std::string_view filter) {
  ChooserRequest request;
  request.kind = ChooserRequest::Kind::OpenFile;
  request.filter = std::string(filter);
  auto chosen = platform::ui::Choose(request);
  if (!chosen) return 0;
  if (edit) edit->SetWindowText(*chosen);
  return 1;
}

bool BrowseForFolder(platform::ui::CWnd* edit, std::string* out, std::string_view title) {
  ChooserRequest request;
  request.kind = ChooserRequest::Kind::Folder;
  request.title = std::string(title);
  auto chosen = platform::ui::Choose(request);
  if (!chosen) return false;
  if (edit) edit->SetWindowText(*chosen);
  if (out) *out = *chosen;
  return true;
}

int ShowMessageBoxNarrow(platform::WindowHandle owner, std::string_view text,
                         std::string_view caption, unsigned type) {
  return platform::MessageBox(owner, text, caption, type);
}

void SetWindowTextNarrow(platform::ui::CWnd* window, std::string_view text) {
  if (window) window->SetWindowText(text);
}

std::string GetWindowTextNarrow(const platform::ui::CWnd* window, size_t maxCount) {
  if (!window || maxCount == 0) return {};
  std::string text = window->GetWindowText();
  if (text.size() < maxCount) return text;
  // One byte of maxCount is kept back. Stepping back over UTF-8 continuation bytes (10xxxxxx) then
  // drops a character that would be split: for "M\xC3\xBCnchen" and maxCount 3, cut goes from 2 to
  // 1 and "M" is left.
  size_t cut = maxCount - 1;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return text.substr(0, cut);
}
