#include "viewer/measurement_pixels.h"

#include "improc/background_samplers.h"

namespace {

PixelFrame Layer(const DisplayLayers& layers, std::int32_t layer) {
  if (!layers.HasLayer(layer)) return {};
  return {layers.layers[static_cast<std::size_t>(layer)], layers.frameWidth, layers.frameHeight};
}

}  // namespace

MeasurementPixels ChooseMeasurementPixels(const DisplayLayers& layers, std::int32_t viewLayer,
                                          const PixelFrame& frame, double frameBackground) {
  if (!layers.hasStacks) return {frame, frame, frame, frameBackground};
  MeasurementPixels set;
  set.zeroMotion = Layer(layers, kZeroMotionLayer);
  const std::int32_t measured = viewLayer == kAboveBackgroundLayer ? kAboveBackgroundLayer
                                : viewLayer == kTrackedLayer       ? kTrackedLayer
                                                                   : kZeroMotionLayer;
  set.measured = Layer(layers, measured);
  set.second = Layer(layers, measured == kZeroMotionLayer ? kZeroMotionLayer : kTrackedLayer);
  if (measured != kAboveBackgroundLayer && !set.zeroMotion.Empty())
    set.background = EstimateBackgroundMedian(set.zeroMotion);
  return set;
}
