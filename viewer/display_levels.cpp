#include "viewer/display_levels.h"

#include <algorithm>
#include <string>

#include "improc/background_samplers.h"

namespace {

constexpr std::int32_t kLevelSliderLimit = 1000;

// The shown pixels with their size: a stack layer has the layers' size, anything else that of
// the frame at the first index.
PixelFrame ShownFrame(const DisplayLayers& layers, std::span<const std::uint16_t> pixels,
                      const PixelFrame& frame) {
  const bool layer = std::any_of(layers.layers.begin(), layers.layers.end(), [&](const auto& l) {
    return !l.empty() && l.data() == pixels.data();
  });
  if (layer) return PixelFrame{pixels, layers.frameWidth, layers.frameHeight};
  return PixelFrame{pixels, frame.width, frame.height};
}

LevelSlider StoreSlider(std::int32_t& field, std::int32_t value, const char* name) {
  field = std::clamp(value, -kLevelSliderLimit, kLevelSliderLimit);
  return {field, field + kLevelSliderLimit, std::string(name) + " (" + std::to_string(field) + ")"};
}

}  // namespace

void UpdateDisplayLevels(DisplayLevels& levels, std::int32_t levelMode, const PixelFrame& shown,
                         bool plainFrame, const PixelFrame& firstFrame) {
  if (levelMode != kAutomaticLevels) {
    if (!levels.manualLevelsSet) {
      levels.manualLevelsSet = true;
      ResetDisplayLevels(levels, shown);
    }
    return;
  }
  if (shown.pixels.data() == levels.levelsBuffer && !levels.forceLevels) return;
  levels.forceLevels = false;
  const MeanDeviation sampled = SampleBackgroundFast(shown, levels.samples);
  levels.levelMid = sampled.mean;
  if (plainFrame) {
    levels.levelSigma = sampled.deviation;
  } else {
    if (levels.cachedSigma < 0.0) {
      levels.cachedSigma = SampleBackgroundFast(firstFrame, levels.samples).deviation;
    }
    levels.levelSigma = levels.cachedSigma;
  }
  levels.levelsBuffer = shown.pixels.data();
}

void ResetDisplayLevels(DisplayLevels& levels, const PixelFrame& shown) {
  const MeanDeviation sampled = SampleBackground512(shown);
  levels.levelMid = sampled.mean;
  levels.levelSigma = sampled.deviation;
}

bool ResetContrast(const DisplayLayers& layers, DisplayLevels& levels,
                   const ImgViewerSettings& settings, const PixelFrame& frame) {
  if (frame.Empty()) return false;
  const ShownPixels shown = ChooseShownPixels(layers, settings.viewLayer, frame.pixels);
  ResetDisplayLevels(levels, ShownFrame(layers, shown.pixels, frame));
  return true;
}

void ShowZeroMotionImage(DisplayLayers& layers, DisplayLevels& levels, ImgViewerSettings& settings,
                         const PixelFrame& image) {
  SetZeroMotionImage(layers, image.pixels, settings);
  const MeanDeviation sampled = SampleBackgroundFast(image, levels.samples);
  levels.levelMid = sampled.mean;
  levels.levelSigma = sampled.deviation;
  levels.levelsBuffer = nullptr;
}

ShownPixels GetDisplayedPixels(const DisplayLayers& layers, DisplayLevels& levels,
                               const ImgViewerSettings& settings, const PixelFrame& frame,
                               const PixelFrame& firstFrame) {
  if (frame.Empty()) return {};
  const ShownPixels shown = ChooseShownPixels(layers, settings.viewLayer, frame.pixels);
  UpdateDisplayLevels(levels, settings.levelMode, ShownFrame(layers, shown.pixels, frame),
                      shown.plainFrame, firstFrame);
  return shown;
}

LevelSlider SetContrast(ImgViewerSettings& settings, std::int32_t value) {
  return StoreSlider(settings.contrast, value, "Contrast");
}

LevelSlider SetIntensity(ImgViewerSettings& settings, std::int32_t value) {
  return StoreSlider(settings.intensity, value, "Intensity");
}

void SelectLevelMode(ImgViewerSettings& settings, std::int32_t command) {
  if (command == kAutomaticLevelsCommand) settings.levelMode = kAutomaticLevels;
  if (command == kManualLevelsCommand) settings.levelMode = kManualLevels;
}
