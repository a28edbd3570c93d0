#pragma once
// The motion-step list of a tracker run and the number of motion vectors it gives. Vectors pair
// two step rates, x first, in the four sign quadrants (b, a), (-b, -a), (-b, a), (b, -a).

#include <cstdint>
#include <span>
#include <vector>

#include "imagemodel/detection_record.h"
#include "tracker/motion_limits.h"

class ImgFrame;

struct MotionStep {
  double rate = 0.0;               // seconds per pixel
  std::int32_t changedFrames = 0;  // frames whose shift moved by at least the step
  std::int32_t travel = 0;         // pixels over the run
};

// From slow to fast, then zero motion; empty when step is 0 or less. referenceMode 1 measures
// the shifts from the middle of the run, any other mode from its first frame.
std::vector<MotionStep> BuildMotionSteps(const ImgFrame& frame, std::int32_t granularity,
                                         double fastestRate, double step,
                                         std::int32_t referenceMode = 1);

// The vectors of the four quadrants over rates (outer and inner list alike) that pass limits;
// the pair of zero motions is no vector.
int CountLimitedVectors(std::span<const double> rates, const PlateGeometry& geometry,
                        const MotionLimits& limits);

// 0 without a plate solution on the frame, or when suppressCount is set.
int CountMotionVectors(const ImgFrame& frame, bool suppressCount, std::int32_t granularity,
                       double fastestRate, double step, const MotionLimits& limits);
