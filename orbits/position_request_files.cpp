#include "orbits/position_request_files.h"

#include <filesystem>
#include <string>

#include "orbits/position_exchange_files.h"
#include "platform/message_box.h"

namespace {

std::string InSandbox(std::string_view sandbox, std::string_view name) {
  return std::string(sandbox) + "/" + std::string(name);
}

}  // namespace

bool WritePositionRequestFiles(platform::WindowHandle owner, std::string_view sandbox,
                               const Observatory* observatory, double julianDate,
                               std::span<const OrbitRecord* const> candidates, int instanceCount,
                               int instanceIndex) {
  if (!observatory) {
    platform::MessageBox(owner, "Please specify Observatory information\r\nSettings->Observatory",
                         "Error");
    return false;
  }
  if (!WriteEphemerisRequest(InSandbox(sandbox, kEphemerisRequestFileName), *observatory)) {
    platform::MessageBox(owner, "Unable to open 'requested_ephem.txt' within FindOrb directory",
                         "Error");
    return false;
  }
  return WriteExchangeElementFile(InSandbox(sandbox, kExchangeElementFileName), julianDate,
                                  instanceCount, instanceIndex, candidates);
}

void DeletePositionResult(std::string_view sandbox) {
  std::error_code ignored;
  std::filesystem::remove(InSandbox(sandbox, kPositionResultFileName), ignored);
}
