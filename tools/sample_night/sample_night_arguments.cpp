#include "tools/sample_night/sample_night_arguments.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>

#include "foundation/tool_command_line.h"

namespace {

bool WholeInt(const std::string& text, int& out) {
  int used = 0;
  return std::sscanf(text.c_str(), "%d%n", &out, &used) == 1 &&
         used == static_cast<int>(text.size());
}

using ValueReader = std::function<bool(const std::string& value, SampleNightOptions& options)>;

const std::map<std::string, ValueReader>& ValueOptions() {
  static const std::map<std::string, ValueReader> options = {
      {"--solve-service", [](const std::string& v,
                             SampleNightOptions& o) { return !(o.solveServiceUrl = v).empty(); }},
      {"--solve-user",
       [](const std::string& v, SampleNightOptions& o) { return !(o.solveUser = v).empty(); }},
      {"--solve-password-file",
       [](const std::string& v, SampleNightOptions& o) {
         o.solvePasswordFile = std::filesystem::absolute(v).string();
         return !v.empty();
       }},
      {"--threads",
       [](const std::string& v, SampleNightOptions& o) {
         return WholeInt(v, o.cpuThreads) && o.cpuThreads >= 0;
       }},
      {"--frames", [](const std::string& v,
                      SampleNightOptions& o) { return WholeInt(v, o.frames) && o.frames > 0; }},
      {"--size",
       [](const std::string& v, SampleNightOptions& o) {
         char end = 0;
         return std::sscanf(v.c_str(), "%dx%d%c", &o.width, &o.height, &end) == 2 && o.width > 0 &&
                o.height > 0;
       }},
      {"--speed",
       [](const std::string& v, SampleNightOptions& o) {
         char end = 0;
         return std::sscanf(v.c_str(), "%lf-%lf%c", &o.speedStart, &o.speedStop, &end) == 2 &&
                o.speedStart > 0 && o.speedStart < o.speedStop;
       }},
      {"--jitter",
       [](const std::string& v, SampleNightOptions& o) {
         char end = 0;
         return std::sscanf(v.c_str(), "%lf%c", &o.jitter, &end) == 1 && o.jitter >= 0 &&
                o.jitter <= 100;
       }},
  };
  return options;
}

}  // namespace

std::string SampleNightUsage() {
  return "usage: varnu_sample_night FOLDER [--with-solution] [--no-express]\n"
         "       [--solve-service http://127.0.0.1:PORT]\n"
         "       [--solve-user NAME --solve-password-file PATH] [--threads N]\n"
         "       [--frames N] [--size WIDTHxHEIGHT] [--speed FROM-TO (arcsec/min)]\n"
         "       [--jitter PIXELS (rms pointing offset of each frame)]\n"
         "       varnu_sample_night --help\n"
         "FOLDER must not exist yet or be empty.\n";
}

std::optional<SampleNightCommand> ParseSampleNightArguments(std::span<const std::string> args,
                                                            std::string& error) {
  SampleNightCommand command;
  if (AsksForUsage(args)) {
    command.usage = true;
    return command;
  }
  if (args.empty() || args[0].empty() || args[0].starts_with('-')) {
    error = args.empty() || args[0].empty()
                ? "no folder given"
                : "the first argument must be the folder, not " + args[0];
    return std::nullopt;
  }
  command.folder = args[0];
  for (std::size_t k = 1; k < args.size(); ++k) {
    const std::string& arg = args[k];
    if (arg == "--with-solution") {
      command.options.withSolution = true;
    } else if (arg == "--no-express") {
      command.options.express = false;
    } else if (const auto reader = ValueOptions().find(arg); reader != ValueOptions().end()) {
      if (k + 1 >= args.size()) {
        error = arg + " needs a value";
        return std::nullopt;
      }
      if (!reader->second(args[++k], command.options)) {
        error = "bad value for " + arg + ": " + args[k];
        return std::nullopt;
      }
    } else {
      error = "unknown option " + arg;
      return std::nullopt;
    }
  }
  return command;
}
