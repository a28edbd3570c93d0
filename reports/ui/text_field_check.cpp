#include "reports/ui/text_field_check.h"

#include "foundation/printf_text.h"
#include "foundation/ui/file_choosers.h"
#include "platform/message_box.h"

namespace {

constexpr std::size_t kNarrowBytes = 1024;

}  // namespace

std::optional<std::string> CheckTextField(platform::ui::CDialog& window, int id,
                                          std::string_view title, int minimum, int maximum) {
  std::string text = GetWindowTextNarrow(window.GetDlgItem(id), kNarrowBytes);
  const std::string field(title);
  std::string refusal;
  if (text.size() > static_cast<std::size_t>(maximum))
    refusal = PrintfText("Field '%s' must be no more than %i character(s) in length", field.c_str(),
                         maximum);
  else if (text.size() < static_cast<std::size_t>(minimum))
    refusal = PrintfText("Field '%s' must have at least %i character(s)", field.c_str(), minimum);
  if (refusal.empty()) return text;
  platform::MessageBox(window.GetSafeHwnd(), refusal, "Error", platform::MB_OK);
  return std::nullopt;
}
