#pragma once
// How our programs answer --help and a command line they cannot run: the usage on standard
// output with exit code 0, or the reason and the usage on standard error with exit code 2.

#include <span>
#include <string>
#include <string_view>

inline constexpr int kUsageExitCode = 0;
inline constexpr int kRefusedExitCode = 2;

// Whether args hold --help or -h.
bool AsksForUsage(std::span<const std::string> args);

// Prints usage on standard output; kUsageExitCode.
int PrintUsage(std::string_view usage);

// Prints "<program>: <why>" and usage on standard error; kRefusedExitCode.
int RefuseCommandLine(std::string_view program, std::string_view why, std::string_view usage);
