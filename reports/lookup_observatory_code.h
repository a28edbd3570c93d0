#pragma once
// A station of the stored observatory-code list by its exact code. When the list is missing or
// holds no such code, the user is asked whether to update it; Yes opens the observatory-code
// window through the main window's menu command.

#include <string_view>

#include "platform/messages.h"
#include "reports/observatory_codes.h"

inline constexpr int kOpenObsCodesCommand = 33191;

// mainWindow owns the boxes and receives the command; entry is filled only when found.
bool LookupObservatoryCode(platform::WindowHandle mainWindow, std::string_view code,
                           ObsCodeEntry& entry);
