#include "shell/runs/obs_linker_cmd_line.h"

#include "foundation/printf_text.h"
#include "orbits/known_object_match.h"
#include "shell/command_line.h"

namespace {

std::optional<std::string> ReadList(const shell::CommandLine& cmd, int index, std::string& file,
                                    std::vector<std::string>& folders) {
  shell::GetCmdLineArg(cmd, index, file);
  std::vector<std::string> missing;
  if (!ReadDirectoryList(file, folders, &missing))
    return PrintfText("Error: Unable to open [%s]", file.c_str());
  if (!missing.empty())
    return PrintfText("Error: [%s] lists a folder that does not exist: [%s]", file.c_str(),
                      missing.front().c_str());
  if (folders.empty()) return PrintfText("Error: No directories listed in [%s]", file.c_str());
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ReadObsLinkerCmdLine(const shell::CommandLine& cmd,
                                                ObsLinkerCmdLine& out) {
  out.timeoutSeconds = shell::ReadArgNumber(cmd.arg(2));
  if (out.timeoutSeconds <= 0) return "Link timeout must be at least 1 second";
  out.threadCount = shell::ReadArgNumber(cmd.arg(3));
  if (out.threadCount <= 0) return "Number of threads must be at least 1";
  if (out.threadCount > kLinkerMaxThreads) return "Number of threads must not exceed 100";
  if (auto error = ReadList(cmd, 4, out.setAListFile, out.setA)) return error;
  if (auto error = ReadList(cmd, 5, out.setBListFile, out.setB)) return error;
  shell::GetCmdLineArg(cmd, 6, out.outputFile);
  return std::nullopt;
}
