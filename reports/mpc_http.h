#pragma once
// The POST of an empty form that fetches a Minor Planet Center page into a file.

#include <string_view>

#include "platform/messages.h"

// server: scheme and host; path without a leading slash. Each failure is shown in a box
// captioned "Error" owned by owner; the file is written only for a status of 200.
bool HttpPostForm(platform::WindowHandle owner, std::string_view server, std::string_view path,
                  std::string_view file);
