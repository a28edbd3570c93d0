#pragma once
// A new file whose name carries a pseudo-random number, created exclusively so that two
// writers at once never share one.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/unique_fd.h"

struct NumberedFile {
  std::string path;
  UniqueFd fd;  // open for writing
};

// The numbers are 0..9999, filled into pattern ("%06i"); a taken name is passed over for the
// next number. pick replaces the random numbers. Nothing when no name could be created.
std::optional<NumberedFile> CreateNumberedFile(std::string_view folder, const char* pattern,
                                               const std::function<int()>& pick = {});

// Writes all of text; false on an error.
bool WriteAllText(int fd, std::string_view text);
