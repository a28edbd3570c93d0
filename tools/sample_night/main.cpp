// varnu_sample_night FOLDER [--with-solution] [--no-express] [--solve-service URL]
// [--solve-user NAME --solve-password-file PATH] [--threads N] [--frames N] [--size WxH]
// [--speed FROM-TO] [--jitter PIXELS], or --help: writes the sample night into FOLDER/night/obs
// and its data folder into FOLDER/data, then prints what it drew.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/printf_text.h"
#include "foundation/tool_command_line.h"
#include "tools/sample_night/sample_night.h"
#include "tools/sample_night/sample_night_arguments.h"

namespace {

std::string Describe(const SampleMover& m) {
  return PrintfText("%.2f arcsec/min at PA %.1f, magnitude %.1f, from (%.1f, %.1f) to (%.1f, %.1f)",
                    m.speed, m.angle, m.magnitude, m.pixels.front().x, m.pixels.front().y,
                    m.pixels.back().x, m.pixels.back().y);
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::string failure;
  const std::optional<SampleNightCommand> command = ParseSampleNightArguments(args, failure);
  if (!command) return RefuseCommandLine("varnu_sample_night", failure, SampleNightUsage());
  if (command->usage) return PrintUsage(SampleNightUsage());
  const SampleNightOptions& options = command->options;
  const fs::path folder = fs::absolute(command->folder);
  std::error_code code;
  if (fs::exists(folder, code) && !fs::is_empty(folder, code)) {
    std::fprintf(stderr, "varnu_sample_night: '%s' is not empty; nothing written\n",
                 folder.c_str());
    return 1;
  }
  std::string error;
  const std::optional<SampleNight> night = WriteSampleNight(folder / "night", options, error);
  // The program's own writers put the settings into the data folder it is given.
  const fs::path data = folder / "data";
  fs::create_directories(data, code);
  if (night) ::setenv("VARNU_DATA_DIR", data.c_str(), 1);
  if (!night || !WriteSampleDataFolder(*night, options, error)) {
    std::fprintf(stderr, "varnu_sample_night: %s\n", error.c_str());
    return 1;
  }
  std::printf("frames: %s (%zu)\ndata folder: %s\n", night->obsFolder.c_str(), night->frames.size(),
              data.c_str());
  std::printf("known %s: %s\n", night->known.designation.c_str(), Describe(night->known).c_str());
  std::printf("unknown mover: %s\n", Describe(night->unknown).c_str());
  std::printf("catalog stars: %zu\n", night->catalog.size());
  return 0;
}
