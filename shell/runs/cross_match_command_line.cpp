/*
 * Fills the match settings from the arguments, runs the match and turns its result and counters
 * into an error text or nothing.
 */
#include "shell/runs/cross_match_command_line.h"

#include "shell/command_line.h"
#include "tracker/cross_match.h"

std::optional<std::string> HandleCmdLine_Crossmatch(const shell::CommandLine& cmdLine,
                                                    CrossMatch& match) {
  CrossMatchSettings& s = match.Settings();
  s.followUpMode6 = shell::ReadDecimal(cmdLine.arg(2)) != 0;
  s.firstRoot = shell::CmdLineArgText(cmdLine, 3);
  s.secondRoot = shell::CmdLineArgText(cmdLine, 4);
  CrossMatchCounters counters;
  const std::string root = "[" + s.firstRoot + "]";
  if (!match.Run(counters)) return "Error: Unable to search " + root;
  // Must come before the comparison with notDone: with no list found both counters are 0, and the
  // message about unfinished runs would appear instead.
  if (counters.found == 0)
    return "Error: No track list (" + std::string(kCrossMatchInputName) + ") was found below " +
           root + ".";
  if (counters.found == counters.notDone)
    return "Error: No run below " + root + " has finished (done.txt beside its track list).";
  return std::nullopt;
}
