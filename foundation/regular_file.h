#pragma once
// Opening a file that must be a regular file: a FIFO, device or folder in its place is refused
// at once instead of blocking the caller.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/unique_fd.h"

struct RegularFile {
  UniqueFd fd;
  std::uint64_t size = 0;
  std::uint32_t permissions = 0;  // the mode's permission bits
};

// Open for reading; nothing when the path cannot be opened or is not a regular file.
std::optional<RegularFile> OpenRegularFile(std::string_view path);

// Fills out from offset on; false on an error or when the file ends first.
bool ReadFullyAt(int fd, std::uint64_t offset, std::span<unsigned char> out);
