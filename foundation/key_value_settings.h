#pragma once
// Settings text files of the data folder: one "key=value" a line, '#' starts a comment, blanks
// around keys and values are dropped.

#include <functional>
#include <string>
#include <string_view>

// set stores a value and returns false for a key it does not know. A missing file reads as
// empty; every line in another form or with an unknown key is named on standard error, with
// valueName in the expected form ("key=<valueName>").
void ReadKeyValueSettings(
    std::string_view fileName, std::string_view valueName,
    const std::function<bool(std::string_view key, std::string_view value)>& set);
