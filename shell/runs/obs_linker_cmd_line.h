#pragma once
// Command-line mode 14's arguments.

#include <optional>
#include <string>

#include "orbits/obs_linker_cmd_line.h"

namespace shell {
class CommandLine;
}

// Time-out, thread count and the two lists in that order; the first failure's text.
std::optional<std::string> ReadObsLinkerCmdLine(const shell::CommandLine& cmd,
                                                ObsLinkerCmdLine& out);
