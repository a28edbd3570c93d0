#include "tracker/cross_match_command_line.h"

#include "shell/command_line.h"
#include "tracker/cross_match.h"

int HandleCmdLine_Crossmatch(const shell::CommandLine& cmdLine, CrossMatch& match) {
  CrossMatchSettings& s = match.Settings();
  s.followUpMode6 = shell::ReadDecimal(cmdLine.arg(2)) != 0;
  s.firstRoot = shell::CmdLineArgText(cmdLine, 3);
  s.secondRoot = shell::CmdLineArgText(cmdLine, 4);
  CrossMatchCounters counters;
  return match.Run(counters) ? 0 : 1;
}
