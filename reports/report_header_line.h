#pragma once
// The ACK and AC2 header lines of an 80-column report.

#include <string>
#include <string_view>

// The report with the line key + value + CR LF right after its first "NUM " line and every
// other line that begins with key (any case) removed. Without a "NUM " line only the removal
// is done.
std::string SetHeaderLine(std::string_view report, std::string_view key, std::string_view value);
