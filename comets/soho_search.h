#pragma once
// The SOHO comet search over a loaded set of 16-bit frames held back to back in one buffer:
// the settings, the allowed directions of motion by sector, and the image stages that leave in
// the frames what the chosen stage shows and in the detection stack one pixel per cluster.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "comets/soho_image_routines.h"

enum SohoStage : std::int32_t {
  kSohoRawImages = 0,
  kSohoBackgroundSubtract = 1,
  kSohoConvolution = 2,
  kSohoThresholdSubtract = 3,
  kSohoEliminateSingles = 4,
  kSohoConsolidateClusters = 5,
  kSohoTrackOutput = 6,
};
inline constexpr const char* kSohoStageNames[] = {
    "Raw Images",         "Background Subtract",     "3x3 Convolution",
    "Threshold Subtract", "Eliminate Single Pixels", "Consolidate Clusters",
    "Track Output"};

inline constexpr int kSohoSectors = 16;

// The frames of a run: count frames of size back to back, and each one's time (seconds since
// 1970 UTC).
struct SohoFrames {
  std::span<std::uint16_t> pixels;
  SohoImageSize size;
  std::size_t count = 0;
  std::vector<double> times;

  std::span<std::uint16_t> Frame(std::size_t f) const {
    return pixels.subspan(f * size.Pixels(), size.Pixels());
  }
};

// What the image stages leave for the track stages.
struct SohoDetections {
  SohoImageSize size;
  std::vector<double> times;
  std::vector<std::uint16_t> stack;  // frame f's cluster sizes at their centroids
  std::vector<SohoCellGrid> grids;   // by frame
  std::span<const std::uint16_t> Frame(std::size_t f) const {
    return std::span<const std::uint16_t>(stack).subspan(f * size.Pixels(), size.Pixels());
  }
};

class SohoSearch {
 public:
  SohoSearch();

  std::int32_t stopStage = -1;
  double thresholdFactor = 2.5;
  double duplicateFraction = 0.6;
  double slowSecondsPerPixel = 140.0;
  double fastSecondsPerPixel = 36.0;
  double minScore = 0.0;
  std::int32_t maxTracks = 1;
  bool commandLine = false;
  std::string outputPath;
  std::string datasetFolder;
  std::vector<std::pair<double, double>> directionWindows[kSohoSectors];
  std::function<void(std::string_view)> status;  // the window's status text, when it has one

  // Interactive runs start from the pixels as first loaded: the copy is taken on the first run
  // and put back on later ones (taken afresh when the set's size or frame count has changed).
  // False when the frames are those of the copy and nothing else is to run (stage 0).
  bool RestoreRawFrames(SohoFrames& frames);
  // Scaling, the mean and stages 1 to 5 of every frame, stopping each frame at stopStage for an
  // interactive run that asks for less.
  SohoDetections RunImageStages(SohoFrames& frames) const;

 private:
  void FillDirectionWindows();
  void Status(std::string_view text) const;
  void ProcessFrame(std::size_t f, SohoFrames& frames, std::span<const std::uint16_t> mean,
                    SohoDetections& out) const;
  bool StopsAt(std::int32_t stage) const { return !commandLine && stopStage == stage; }

  std::vector<std::uint16_t> rawCopy_;
  SohoImageSize rawSize_;
  std::size_t rawCount_ = 0;
};
