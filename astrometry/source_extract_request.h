#pragma once
// What command-line mode 15 asks of the source extraction run (run mode 20).

#include <cstdint>
#include <string>

struct SourceExtractRequest {
  std::int32_t mode = 1;        // 1 Default (internal extractor), 2 Extended (simplexy)
  std::int32_t downsample = 1;  // 1..10
  bool commandLine = false;
  std::string outputFolder;
  std::string imageFolder;
};
