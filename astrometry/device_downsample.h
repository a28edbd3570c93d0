#pragma once
// Gaussian smoothing and block averaging of one frame on its compute engine, for extracting
// stars on a smaller image.

#include <cstdint>
#include <optional>
#include <span>

#include "astrometry/block_average.h"
#include "compute/compute_engine.h"

inline constexpr std::int32_t kMaxDownsampleFactor = 10;

// Smooths with a Gaussian of sigma min(factor, 10) (row pass into buffer 0, column pass into
// buffer 1) and averages blocks of that size into out. frameIndex >= 0 reads the frame from the
// device's set; otherwise pixels (width x height) are the source. Nothing when out is too small.
std::optional<BlockImageSize> DownsampleOnDevice(ComputeEngine& engine,
                                                 std::span<const std::uint16_t> pixels,
                                                 std::int32_t width, std::int32_t height,
                                                 std::int32_t frameIndex, std::int32_t factor,
                                                 std::span<std::uint16_t> out);
