#pragma once
// What the comparison-star graph shows of the measurements of the active stars on every frame:
// the graph settings and their file settings_comp_stars_active.dat (int32 version 0x1FFFF, then
// graph mode, scaling and 8 reserved bytes), the split of the frames over the measuring
// threads, and the points of each graph mode.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "reports/obs_record.h"

inline constexpr const char* kCompStarGraphFile = "settings_comp_stars_active.dat";
inline constexpr std::int32_t kCompStarGraphVersion = 0x1FFFF;
inline constexpr int kMaxCompStarThreads = 6;

enum CompStarGraphMode : std::int32_t {
  kGraphSnr = 0,
  kGraphRawMagnitude = 1,
  kGraphComputedMagnitude = 2,
  kGraphDeltaAverage = 3,
  kGraphDeltaMedian = 4,
};

struct CompStarGraphSettings {
  std::int32_t graphMode = kGraphRawMagnitude;
  std::int32_t scaling = 1;  // 0 automatic, 1 a span of 1 magnitude, 2 of 2
};

std::vector<unsigned char> EncodeCompStarGraphFile(const CompStarGraphSettings& settings);
std::optional<CompStarGraphSettings> DecodeCompStarGraphFile(std::span<const unsigned char> bytes);
// The defaults, then the file when it has the known version.
CompStarGraphSettings LoadCompStarGraphSettings();
bool SaveCompStarGraphSettings(const CompStarGraphSettings& settings);

// min(processors, 6), at least 1.
int CompStarThreadCount(int processors);
// The frames thread t of n measures: f mod n = t, ascending.
std::vector<int> FramesOfThread(int threads, int thread, int frameCount);

// One star's measurements by frame (first image time, flux, SNR, magnitude, RA and Dec of each
// record); a frame without a record has none.
struct CompStarSeries {
  double defaultMagnitude = 0.0;
  std::vector<std::optional<ObsRecord>> frames;
};

struct CompStarGraphPoint {
  double x = 0.0, y = 0.0;
  double ra = 0.0, dec = 0.0;
  int series = -1;
};

// Modes 0 to 2 of one star: time from its first measurement; the raw magnitude of a flux not
// above 0 is 0.
std::vector<CompStarGraphPoint> SingleStarPoints(const CompStarSeries& star,
                                                 CompStarGraphMode mode);
// Modes 3 and 4: each star's catalog minus instrumental magnitude less the frame's average (or
// median) of it over the stars measured on that frame; time from the earliest measurement.
std::vector<CompStarGraphPoint> DeltaMagnitudePoints(std::span<const CompStarSeries> stars,
                                                     CompStarGraphMode mode);

struct CompStarGraphLabels {
  std::string title, yAxis, xAxis;
  bool yInverted = false;
};
CompStarGraphLabels GraphLabels(CompStarGraphMode mode);
