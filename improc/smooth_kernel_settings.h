#pragma once
// The Calibration Kernel window's settings, "\conf_smooth_kernel.dat" (18 bytes): int32
// version 0x20006, preview byte, window length, passes and order-statistic percent (int32
// each), one reserved byte.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "imagemodel/frame_calibration.h"

constexpr std::int32_t kSmoothKernelVersion = 0x20006;

struct SmoothKernelSettings {
  bool previewPseudoFlat = true;
  std::int32_t windowLength = 41;
  std::int32_t passes = 3;
  std::int32_t percent = 33;

  bool operator==(const SmoothKernelSettings&) const = default;
};

std::vector<unsigned char> EncodeSmoothKernelFile(const SmoothKernelSettings& settings);
std::optional<SmoothKernelSettings> DecodeSmoothKernelFile(std::span<const unsigned char> bytes);

// Keeps settings as they are unless the file holds version 0x20006 (then true).
bool LoadSmoothKernelSettings(SmoothKernelSettings& settings);
bool SaveSmoothKernelSettings(const SmoothKernelSettings& settings);

// The preview smoothing of one frame: kept in the engine, no flat, unit scales, target 1000;
// with the preview off only the pre-smoothing runs.
FrameCalibration SmoothPreviewRequest(const SmoothKernelSettings& settings,
                                      std::int32_t frameIndex);
