#pragma once
// Command-line mode 11: "11 <job flag> <first root> <second root>".

#include <optional>
#include <string>

namespace shell {
class CommandLine;
}
class CrossMatch;

// The match over the two roots with the default settings and the given job flag; what went
// wrong when the first root cannot be listed or holds no finished run to match. The argument
// count is checked before.
std::optional<std::string> HandleCmdLine_Crossmatch(const shell::CommandLine& cmdLine,
                                                    CrossMatch& match);
