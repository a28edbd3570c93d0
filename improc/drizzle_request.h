#pragma once
// What the next drizzle run is asked for: by command-line mode 16 (the main dialog's request)
// or by a script's call.

#include <cstdint>
#include <string>

struct DrizzleRunRequest {
  std::string outputFolder;
  double dropFactor = 1.0;
  std::int32_t reference = 0, method = 0, mode = 0, scale = 1;
  bool cpuOnly = false;      // decides the run's device while commandLine is set
  bool commandLine = false;  // the fields above replace the stored settings
  std::int32_t framesProcessed = 0;
};

// A script's call: no drop factor; the folder only with overrideOutputFolder.
struct DrizzleCallerRequest {
  std::int32_t reference = 0, method = 0, mode = 0, scale = 1;
  std::string outputFolder;
  bool overrideOutputFolder = false;
};
