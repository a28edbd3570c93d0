/*
 * Carries a candidate's state from seeding to scoring. MatchFrame fills the samples, detections
 * and counts, and the later methods condense them into residuals and geometry that the stages use
 * to reject, score and merge. Since each step reads what earlier ones left behind, the order of
 * calls matters.
 */
#pragma once
// One candidate track of the SOHO comet search: its motion samples, the detections it matched
// (stack indices (H x frame + y) x W + x), the counts of its two matching passes and residuals,
// its geometry and its score.

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "comets/soho_search.h"

struct SohoSample {
  double time = 0.0;
  double value = 0.0;
};

struct SohoTrack {
  // Parallel lists: an index means the same moment in all four.
  std::vector<SohoSample> vxSamples, vySamples, xSamples, ySamples;
  std::vector<std::int64_t> detections;
  // Detection values from the first pass, one for each frame matched.
  std::vector<std::int32_t> sizes;
  // One position per frame after evaluation. Merging turns them into sums until SohoReduceTracks
  // divides by mergeCount.
  std::vector<std::pair<std::int32_t, std::int32_t>> positions;
  double firstTime = -1.0, lastTime = -1.0;
  double direction = 0.0;
  double radialRatio = 0.0;
  double score = 0.0;
  double fitScore = 0.0;
  double speed = 0.0;
  bool merged = false;
  bool radialPenalty = false, directionPenalty = false, sectorPenalty = false;
  bool speedPenalty = false, windowPenalty = false;
  // Starts at 1 because the track counts itself in that mean.
  std::int32_t mergeCount = 1;
  std::int32_t closeMatches = 0, nearMatches = 0;
  std::int32_t residualsTo1 = 0, residualsTo2 = 0, residualsTo3 = 0, residualsTo5 = 0;
  std::int32_t residualsTo7 = 0, residualsOver7 = 0;
  std::int32_t sector = 0;
  std::int32_t seedFrame = 0, seedX = 0, seedY = 0;
  // Opposite extremes, so the first match sets both through min and max.
  std::int32_t firstFrame = 99999, lastFrame = -1;
  // Must be set before ComputeGeometry and IsEdgeArtefact read them.
  std::int32_t startX = 0, startY = 0, endX = 0, endY = 0;
  std::int32_t medianStepY = 0;
  // Zero-based, 0 for January; -1 when unknown.
  std::int32_t month = -1;

  enum class Pass { kFirst, kSecond };

  void AddSample(double time, double dt, double dx, double dy, double x, double y);
  void MatchFrame(const SohoDetections& d, std::size_t frame, Pass pass);
  void RebuildSamples(const SohoDetections& d);
  void MeasureResiduals(const SohoDetections& d);
  std::pair<double, double> PositionAt(const SohoDetections& d, std::int32_t frame,
                                       double time) const;
  void ComputeGeometry();
  bool IsEdgeArtefact(std::int32_t width, std::int32_t height) const;
};

struct SohoStackPixel {
  std::int32_t frame = 0, x = 0, y = 0;
};
SohoStackPixel SohoPixelOf(const SohoDetections& d, std::int64_t index);
std::int64_t SohoStackIndex(const SohoDetections& d, std::int32_t frame, std::int32_t x,
                            std::int32_t y);
