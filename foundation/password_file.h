#pragma once
// A password kept on the first line of a file that only its owner may read: the file must be
// a regular file of this user with no access for group or others. The password is never put
// into an error text.

#include <optional>
#include <string>
#include <string_view>

// The first line (without its line end); nothing, with the reason in error, when the file is
// not such a file or its first line is empty.
std::optional<std::string> ReadPasswordFile(std::string_view path, std::string& error);
