#include "orbits/find_orb_elements_run.h"

#include <filesystem>
#include <fstream>

#include "foundation/paths.h"
#include "orbits/find_orb_config.h"
#include "orbits/find_orb_elements_text.h"
#include "orbits/find_orb_handoffs.h"
#include "platform/message_box.h"

namespace {

void ShowError(platform::WindowHandle window, const std::string& text) {
  platform::MessageBox(window, text, "Error");
}

void RemoveOutputs(const std::string& folder) {
  std::error_code error;
  std::filesystem::remove(folder + "/elements.txt", error);
  std::filesystem::remove(folder + "/mpc_fmt.txt", error);
}

std::optional<std::string> FirstLine(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string line;
  std::getline(in, line);
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  return line;
}

bool ReadOutputs(platform::WindowHandle window, const std::string& folder, std::string& elements,
                 bool quiet, bool& comet) {
  const std::string mpcFormat = folder + "/mpc_fmt.txt";
  if (FileExists(mpcFormat)) {
    comet = false;
    const std::optional<std::string> line = FirstLine(mpcFormat);
    if (!line) {
      if (!quiet) ShowError(window, "Failed to open 'mpc_fmt.txt' output file");
      return false;
    }
    elements = *line;
    return true;
  }
  comet = true;
  const std::optional<std::string> text = ReadFindOrbElementsText(folder + "/elements.txt");
  if (!text) {
    if (!quiet) ShowError(window, "Failed to open 'elements.txt' output file");
    return false;
  }
  elements = *text;
  return true;
}

}  // namespace

bool RunFindOrbForElements(platform::WindowHandle window,
                           std::optional<std::string_view> observationFile, std::string& elements,
                           bool quiet, bool& comet, int limitMs) {
  FindOrbConfig config;
  LoadFindOrbConfig(config, nullptr, false);
  const bool legacy = config.mode == kFindOrbLegacy;
  const std::string& executable = config.Executable();
  // Without a path the folder would be the file system's root.
  if (executable.empty()) {
    ShowError(window, "Please specify path to Find_Orb executable in Settings->Find_Orb");
    return false;
  }
  const std::string folder = GetDirectoryPart(executable);
  RemoveOutputs(folder);
  if (!CopyObsToFindOrbFolder(folder, observationFile)) {
    ShowError(window,
              "RunFindOrbForElements(...):\r\nUnable to copy observations to FindOrb "
              "directory\r\nVerify FindOrb path in Settings->FindOrb");
    return false;
  }
  FindOrbRun run = MakeFindOrbRun(FindOrbTask::kElements, legacy ? kFindOrbLegacy : kFindOrbLocal,
                                  executable, folder);
  run.limitMs = limitMs;
  const FindOrbRunResult result = RunFindOrb(run);
  if (!result.started) {
    ShowError(window, "RunFindOrbForElements(...):\r\nUnable to start '" + run.executable +
                          "': " + result.error);
    return false;
  }
  if (result.overran) {
    ShowError(window, "Timeout exceeded");
    return false;
  }
  return ReadOutputs(window, folder, elements, quiet, comet);
}
