#pragma once
// The buffer the viewer shows: the frame, one of the three stack layers, or a blink frame.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "imagemodel/detection_record.h"
#include "viewer/img_viewer_settings.h"

inline constexpr std::string_view kTwoImagesMessage =
    "This mode requires at least two images to be selected";

inline constexpr std::int32_t kZeroMotionLayer = 0;
inline constexpr std::int32_t kTrackedLayer = 1;
inline constexpr std::int32_t kAboveBackgroundLayer = 2;

// Seconds per pixel at the first and the last frame; kNoMotionRate: no motion on that axis.
struct StackMotion {
  double xRateFirst = kNoMotionRate;
  double yRateFirst = kNoMotionRate;
  double xRateLast = kNoMotionRate;
  double yRateLast = kNoMotionRate;
};

struct DisplayLayers {
  std::int32_t frameWidth = 0;  // every layer holds frameWidth x frameHeight pixels
  std::int32_t frameHeight = 0;
  std::array<std::vector<std::uint16_t>, 3> layers;  // empty: never allocated
  bool hasStacks = false;
  bool blinking = false;
  std::span<const std::uint16_t> blinkPixels;  // empty: no blink frame record
  StackMotion motion;

  bool HasLayer(std::int32_t layer) const;
};

struct ShownPixels {
  std::span<const std::uint16_t> pixels;
  bool plainFrame = false;
};

// Into layer 1, with layer 2 allocated as zeros when absent.
void SetMotionStack(DisplayLayers& layers, std::span<const std::uint16_t> pixels,
                    const StackMotion& motion);
// Into layer 2, with layer 1 allocated as zeros when absent.
void SetSecondaryStack(DisplayLayers& layers, std::span<const std::uint16_t> pixels,
                       const StackMotion& motion);
// A zero-motion stack into layers 0 and 1 (layer 2 allocated as zeros when absent); sets
// hasStacks and keeps the view layer.
void SetZeroMotionStack(DisplayLayers& layers, std::span<const std::uint16_t> pixels);
// Into layer 0; sets hasStacks and the view layer 0.
void SetZeroMotionImage(DisplayLayers& layers, std::span<const std::uint16_t> pixels,
                        ImgViewerSettings& settings);

// The blink frame, the chosen layer while stacks are shown, else framePixels.
ShownPixels ChooseShownPixels(const DisplayLayers& layers, std::int32_t viewLayer,
                              std::span<const std::uint16_t> framePixels);

// Layer 2 chosen with no stack and no blink: the view stays black under kTwoImagesMessage.
bool IsBlankView(const DisplayLayers& layers, std::int32_t viewLayer);
