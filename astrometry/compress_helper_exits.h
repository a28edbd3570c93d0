#pragma once
// The exit codes of the compression helpers varnu_zip and varnu_unzip, their whole interface
// besides the two files.

inline constexpr int kHelperDone = 0;
inline constexpr int kHelperMissingArguments = 1;
inline constexpr int kHelperBadInput = 2;  // also a stream that is corrupt or inflates too far
inline constexpr int kHelperBadOutput = 3;
