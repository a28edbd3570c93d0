#pragma once
// What command-line mode 9 and a script's align call ask of the alignment run (run mode 12).

#include <cstdint>
#include <optional>
#include <string>

struct AlignRequest {
  std::string outputFolder;
  std::int32_t refIndexOverride = -1;
  std::int32_t distortionOverride = -1;     // 0/1
  std::int32_t methodOverride = -1;         // 0 Star match, 1 WCS match
  std::int32_t interpolationOverride = -1;  // 0..4
  std::int32_t threadsOverride = -1;
  bool cpuOnly = false;  // the run's device stays on the processor
  bool requestActive = false;
};

// A script's settings: they replace the saved ones; the folder when its override is set.
struct ScriptAlignRequest {
  std::int32_t interpolation = 102;
  std::int32_t method = 101;
  std::int32_t downsample = 0;
  bool distortion = false;
  bool overrideOutputFolder = false;
  std::string outputFolder;
};
