#pragma once
// Command-line mode 11: "11 <job flag> <first root> <second root>".

namespace shell {
class CommandLine;
}
class CrossMatch;

// The match over the two roots with the default settings and the given job flag; the exit
// code: 0, or 1 when the first root cannot be listed. The argument count is checked before.
int HandleCmdLine_Crossmatch(const shell::CommandLine& cmdLine, CrossMatch& match);
