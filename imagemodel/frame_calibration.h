#pragma once
// One frame's calibration on the first frame's compute engine: master offset (buffer 15),
// flat, scale and pedestal into buffer 17, then the passes of the pseudo flat into buffer 19.

#include <cstdint>

constexpr std::int32_t kNoFlatBuffer = 16;
constexpr std::int32_t kMaxPseudoFlatWindow = 50;

struct FrameCalibration {
  bool keepInEngine = false;  // else the result is copied into the frame's pixels
  std::int32_t frameIndex = 0;
  std::int32_t lastPassMode = 1;  // 1: the last pass divides by the background
  float scale = 1.0f;
  float pedestal = 0.0f;
  double offsetWeight = 1.0;
  double flatLevel = 1.0;
  std::int32_t flatBufferId = kNoFlatBuffer;
  std::int32_t window = 41;
  std::int32_t passes = 0;
  std::int32_t percent = 33;  // order statistic of the window
  double targetLevel = 0.0;
};
