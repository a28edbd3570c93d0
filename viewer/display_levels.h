#pragma once
// The display levels (centre and spread) from which the view maps 16-bit values to colours, and
// the contrast and intensity settings.

#include <array>
#include <cstdint>
#include <string>

#include "improc/pixel_frame.h"
#include "viewer/display_layers.h"
#include "viewer/img_viewer_settings.h"

inline constexpr std::int32_t kLevelSampleCount = 512;

struct DisplayLevels {
  double levelMid = 0.0;
  double levelSigma = 0.0;
  double cachedSigma = -1.0;                    // the first frame's deviation, once computed
  const std::uint16_t* levelsBuffer = nullptr;  // compared by address only
  bool forceLevels = false;
  bool manualLevelsSet = false;
  std::array<float, kLevelSampleCount> samples = {};
};

// Automatic mode: recomputed when shown is another buffer or forceLevels is set; stacks and
// blink frames take the first frame's cached deviation. Manual mode: computed once.
void UpdateDisplayLevels(DisplayLevels& levels, std::int32_t levelMode, const PixelFrame& shown,
                         bool plainFrame, const PixelFrame& firstFrame);
// Recomputed from shown whatever the mode.
void ResetDisplayLevels(DisplayLevels& levels, const PixelFrame& shown);
// "Reset Contrast": the levels of the pixels now shown; false (nothing done) without a frame at
// the first index. The caller redraws.
bool ResetContrast(const DisplayLayers& layers, DisplayLevels& levels,
                   const ImgViewerSettings& settings, const PixelFrame& frame);
// An outside result shown in layer 0 with its own levels; the next update recomputes them. The
// caller redraws.
void ShowZeroMotionImage(DisplayLayers& layers, DisplayLevels& levels, ImgViewerSettings& settings,
                         const PixelFrame& image);

// The pixels now shown with their levels brought up to date: frame is the frame at the first
// index (empty: none, then nothing is shown and nothing computed), firstFrame the set's first.
ShownPixels GetDisplayedPixels(const DisplayLayers& layers, DisplayLevels& levels,
                               const ImgViewerSettings& settings, const PixelFrame& frame,
                               const PixelFrame& firstFrame);

// A contrast or intensity setting: the stored value, its slider position and group caption.
struct LevelSlider {
  std::int32_t value = 0;
  std::int32_t position = 0;
  std::string caption;
};
LevelSlider SetContrast(ImgViewerSettings& settings, std::int32_t value);
LevelSlider SetIntensity(ImgViewerSettings& settings, std::int32_t value);

// The level-mode commands.
inline constexpr std::int32_t kAutomaticLevelsCommand = 33363;
inline constexpr std::int32_t kManualLevelsCommand = 33364;
// The level mode a command selects; the caller saves, redraws and updates the checks.
void SelectLevelMode(ImgViewerSettings& settings, std::int32_t command);
