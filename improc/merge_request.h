#pragma once
// What command-line mode 10 asks of the merge (run mode 16), and what a script passes instead.

#include <cstdint>
#include <string>

struct MergeRequest {
  std::int32_t threads = 4;
  double maxDeltaTime = 2.0;
  std::string outputFolder;
  bool commandLine = false;  // set by the command line, never cleared
};

struct MergeOptions {
  double maxDeltaTime = 2.0;
  bool overrideOutputFolder = false;
  std::string outputFolder;
};
