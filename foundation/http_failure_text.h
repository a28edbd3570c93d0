#pragma once
// The log line of a failed download to a file, in the wording of the program's download logs.

#include <string>
#include <string_view>

#include "platform/http.h"

std::string HttpFailureText(const platform::http::Result& result, std::string_view host,
                            std::string_view target);
