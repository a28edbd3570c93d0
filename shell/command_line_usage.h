#pragma once
// `varnu --help`: the program's command-line modes with their arguments and exit codes.

#include <span>
#include <string>
#include <string_view>

namespace shell {

struct ModeUsage {
  int mode = 0;
  std::string_view arguments;  // "<required> [<optional>]"
  std::string_view does;
};

// The modes a user runs, in the order the usage lists them.
std::span<const ModeUsage> ModeUsages();

std::string CommandLineUsage();

}  // namespace shell
