#pragma once
// What command-line mode 12 and a script ask of the next debayer run (run mode 17).

#include <cstdint>
#include <string>

struct DebayerRequest {
  std::string outputFolder;
  std::int32_t method = 2;   // 0 Superpixel, 1 Bilinear, 2 VNG
  std::int32_t output = 1;   // 0 Combined Luminance, 1 Split RGB, 2 Only G
  std::int32_t pattern = 0;  // 0 Auto (BAYERPAT), 1-8 a fixed pattern
  bool cpuOnly = false;
  bool commandLine = false;  // stays set once a command line filled it
};

// A script's call: its choices, and its folder when replaceFolder is set.
struct DebayerCallerRequest {
  std::int32_t pattern = 0;
  std::int32_t output = 1;
  std::int32_t method = 2;
  std::string outputFolder;
  bool replaceFolder = false;
};
