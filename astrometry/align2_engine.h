#pragma once
// "Star match" alignment: every frame of the run registered to frame 0 by the pattern of its
// stars (triangles filed by shape), optionally corrected for local distortion, and resampled in
// place in the set's buffer.

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string_view>
#include <vector>

#include "astrometry/align_settings.h"
#include "astrometry/star_polygon.h"

class ComputeBuffer;
class ImgFrame;
class RunFramesPort;
class RunStatusPort;
struct SkyBackgroundSettings;
struct Align2Run;

inline constexpr std::int32_t kAlign2MaxThreads = 4;
inline constexpr std::int32_t kAlign2PolygonStars = 105;
inline constexpr std::size_t kAlign2MaxPolygons = 75000;
inline constexpr std::int32_t kAlign2FullStarLimit = 50000;
inline constexpr float kAlign2Ringing = 0.3f;

// What one image of the loop works in: the frame that supplies size, device and compute engine,
// the extractor's downsample room and the resampling's output.
struct Align2Carrier {
  ImgFrame& frame;
  std::span<std::uint16_t> downsampled;
  ComputeBuffer& output;
};

struct Align2Engine {
  Align2Engine(const RunStatusPort& status, RunFramesPort& frames,
               const SkyBackgroundSettings& sky);

  // 0 aligned (target overwritten with the aligned image), 1 failed (target untouched).
  std::int32_t AlignImage(const Align2Carrier& carrier, Align2Run& run,
                          std::span<std::uint16_t> target);
  // The first call starts the stopwatch; later ones log the time since then.
  void LogStopwatch(std::string_view label, bool enabled, bool withDelta);
  void StartStopwatch();

  AlignSettings settings;
  std::int32_t downsample = 1;
  std::int32_t progressMax = 0;
  std::int32_t failedCount = 0;
  std::int32_t alignedCount = 0;
  std::mutex progressLock;  // counters, progressMax and the progress window while workers run
  double elapsedMs = 0.0;
  std::chrono::steady_clock::time_point stopwatchStart;
  bool stopwatchRunning = false;
  double maxVertexResidual = 2.0;
  double sideRatioTolerance = 0.5;
  double perimeterTolerance = 10.0;
  std::int32_t maxLongestSide = 2000;
  std::int32_t minLongestSide = 25;
  std::int32_t polygonVertices = 3;
  std::int32_t polygonStarLimit = kAlign2PolygonStars;
  std::int32_t minStars = 3;
  std::int32_t minPolygons = 3;
  std::size_t maxPolygons = kAlign2MaxPolygons;
  // The run's changes to the stored settings; none: the stored ones.
  std::function<void(AlignSettings&)> overrides;
  const RunStatusPort& status;
  RunFramesPort& frames;
  const SkyBackgroundSettings& sky;
};

// Aligns frames 1..n-1 of the run frames to frame 0. False only when the preparation
// fails (fewer than two frames, no usable reference stars or polygons).
bool Align2(Align2Engine& engine);

// The downsample factors tried for the reference stars, in order.
std::vector<std::int32_t> Align2DownsampleOrder(std::int32_t setting, std::int32_t width,
                                                std::int32_t height);

// Removes polygons in passes until at most about maxPolygons remain.
void ThinPolygons(std::vector<StarPolygon>& polygons, std::size_t maxPolygons);
