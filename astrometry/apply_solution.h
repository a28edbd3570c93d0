#pragma once
// Writes a downloaded plate solution into an image file: its plate-solution cards replace the
// image's own, T_IS_REF marks the reference of a run ('T') or a batch image ('F'). The file is
// rewritten through a temporary file; everything after the primary header stays byte for byte.

#include <optional>
#include <span>
#include <string>
#include <string_view>

class RunStatusPort;

// The solution header in the file at sourcePath.
bool ApplySolution(const RunStatusPort& status, std::string_view imagePath,
                   std::string_view sourcePath, bool isReference);
// The solution header in a block of bytes (2880-byte blocks; a short last block is read as if
// filled with blanks, and nothing after the block with END is read).
bool ApplySolution(const RunStatusPort& status, std::string_view imagePath,
                   std::span<const unsigned char> source, bool isReference);

// As ApplySolution from a file, with the reason in place of false: nothing when the image was
// rewritten, else the log line that says why not ("Could not write '<path>'" for a short write).
std::optional<std::string> TryApplySolution(const RunStatusPort& status, std::string_view imagePath,
                                            std::string_view sourcePath, bool isReference);
