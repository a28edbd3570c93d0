#pragma once
// One frame of a set as the compute engine reads it.

#include <cstdint>

struct FrameSlot {
  const std::uint16_t* pixels = nullptr;
  double obsTime = 0.0;
  double exposure = 0.0;
  double followX = 0.0;
  double followY = 0.0;
};
