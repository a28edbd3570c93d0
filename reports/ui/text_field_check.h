#pragma once
// How the report windows take a text field on OK: the edit's narrow text (at most 1023 bytes)
// must hold minimum to maximum bytes, else an "Error" box owned by the window names the field.

#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/dialog.h"

std::optional<std::string> CheckTextField(platform::ui::CDialog& window, int id,
                                          std::string_view title, int minimum, int maximum);
