#pragma once
// A station of the stored observatory-code list by its exact code. When the list is missing or
// holds no such code, the user is asked whether to update it; Yes opens the observatory-code
// window.

#include <functional>
#include <string_view>

#include "platform/messages.h"
#include "reports/observatory_codes.h"

// owner owns the boxes; openObsCodes opens the observatory-code window on Yes. entry is filled
// only when found.
bool LookupObservatoryCode(platform::WindowHandle owner, std::string_view code, ObsCodeEntry& entry,
                           const std::function<void()>& openObsCodes);
