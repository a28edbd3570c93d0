#pragma once
// Writes of files a user keeps (reports, lists), with every write checked and a failure
// given as the text to show.

#include <optional>
#include <span>
#include <string>
#include <string_view>

// "Could not write '<path>'": a write, the flush or the rename came up short.
std::string CouldNotWriteText(std::string_view path);

// CouldNotWriteText(path) and ": <the system's words for error>" when error is not 0.
std::string CouldNotWriteText(std::string_view path, int error);

// Why no file can be made at path, in the system's words ("Permission denied", "Not a
// directory"): a trial file in the nearest folder of path that exists. Empty when one can.
std::string CannotCreateReason(std::string_view path);

// ": <reason>" of CannotCreateReason, or nothing when it finds none.
std::string ReasonSuffix(std::string_view path);

// Replaces the whole file through AtomicFileWriter. Nothing when it is written; openFailure
// when the file could not be started; CouldNotWriteText(path) when a later step failed. On
// failure the old file stays as it was.
std::optional<std::string> WriteWholeFile(std::string_view path,
                                          std::span<const unsigned char> bytes,
                                          std::string_view openFailure);
std::optional<std::string> WriteWholeFile(std::string_view path, std::string_view text,
                                          std::string_view openFailure);

// WriteWholeFile where every failure, the start included, is CouldNotWriteText(path, error)
// of the step that failed.
std::optional<std::string> WriteWholeFileGivingReason(std::string_view path,
                                                      std::span<const unsigned char> bytes);
std::optional<std::string> WriteWholeFileGivingReason(std::string_view path, std::string_view text);

// Adds text at the end of the file, creating it when missing. A write or close that fails
// cuts the file back to the length it had, so no part line stays; false then.
bool AppendWholeText(std::string_view path, std::string_view text);
