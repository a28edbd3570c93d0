#include "foundation/tool_command_line.h"

#include <algorithm>
#include <cstdio>

bool AsksForUsage(std::span<const std::string> args) {
  return std::any_of(args.begin(), args.end(),
                     [](const std::string& arg) { return arg == "--help" || arg == "-h"; });
}

int PrintUsage(std::string_view usage) {
  std::fwrite(usage.data(), 1, usage.size(), stdout);
  std::fflush(stdout);
  return kUsageExitCode;
}

int RefuseCommandLine(std::string_view program, std::string_view why, std::string_view usage) {
  std::fprintf(stderr, "%.*s: %.*s\n%.*s", static_cast<int>(program.size()), program.data(),
               static_cast<int>(why.size()), why.data(), static_cast<int>(usage.size()),
               usage.data());
  std::fflush(stderr);
  return kRefusedExitCode;
}
