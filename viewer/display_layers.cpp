#include "viewer/display_layers.h"

#include <algorithm>

namespace {

std::size_t LayerSize(const DisplayLayers& layers) {
  if (layers.frameWidth <= 0 || layers.frameHeight <= 0) return 0;
  return static_cast<std::size_t>(layers.frameWidth) * static_cast<std::size_t>(layers.frameHeight);
}

void EnsureLayer(DisplayLayers& layers, std::int32_t layer) {
  std::vector<std::uint16_t>& buffer = layers.layers[layer];
  if (buffer.empty()) buffer.assign(LayerSize(layers), 0);
}

void CopyIntoLayer(DisplayLayers& layers, std::int32_t layer,
                   std::span<const std::uint16_t> pixels) {
  EnsureLayer(layers, layer);
  std::vector<std::uint16_t>& buffer = layers.layers[layer];
  std::copy_n(pixels.begin(), std::min(pixels.size(), buffer.size()), buffer.begin());
}

}  // namespace

bool DisplayLayers::HasLayer(std::int32_t layer) const {
  return layer >= 0 && layer < static_cast<std::int32_t>(layers.size()) && !layers[layer].empty();
}

void SetMotionStack(DisplayLayers& layers, std::span<const std::uint16_t> pixels,
                    const StackMotion& motion) {
  CopyIntoLayer(layers, kTrackedLayer, pixels);
  layers.motion = motion;
  EnsureLayer(layers, kAboveBackgroundLayer);
}

void SetSecondaryStack(DisplayLayers& layers, std::span<const std::uint16_t> pixels,
                       const StackMotion& motion) {
  CopyIntoLayer(layers, kAboveBackgroundLayer, pixels);
  layers.motion = motion;
  EnsureLayer(layers, kTrackedLayer);
}

void SetZeroMotionStack(DisplayLayers& layers, std::span<const std::uint16_t> pixels) {
  CopyIntoLayer(layers, kZeroMotionLayer, pixels);
  SetMotionStack(layers, pixels, StackMotion{});
  layers.hasStacks = true;
}

void SetZeroMotionImage(DisplayLayers& layers, std::span<const std::uint16_t> pixels,
                        ImgViewerSettings& settings) {
  CopyIntoLayer(layers, kZeroMotionLayer, pixels);
  layers.hasStacks = true;
  settings.viewLayer = kZeroMotionLayer;
}

ShownPixels ChooseShownPixels(const DisplayLayers& layers, std::int32_t viewLayer,
                              std::span<const std::uint16_t> framePixels) {
  if (layers.blinking && !layers.blinkPixels.empty()) return {layers.blinkPixels, false};
  if (!layers.hasStacks) return {framePixels, true};
  if (layers.HasLayer(viewLayer)) return {layers.layers[viewLayer], false};
  return {framePixels, false};
}

bool IsBlankView(const DisplayLayers& layers, std::int32_t viewLayer) {
  return viewLayer == kAboveBackgroundLayer && !layers.hasStacks && !layers.blinking;
}
