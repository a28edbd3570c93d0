#include "astrometry/device_downsample.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr std::int32_t kSourceBuffer = 24;

std::vector<float> GaussianTaps(std::int32_t sigma, std::int32_t half) {
  std::vector<float> taps(static_cast<std::size_t>(2 * half + 1));
  double sum = 0.0;
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(taps.size()); ++i) {
    const double d = i - half;
    sum += taps[i] = static_cast<float>(std::exp(-d * d / (2.0 * sigma * sigma)));
  }
  for (float& t : taps) t = static_cast<float>(t / sum);
  return taps;
}

void RunRowPass(ComputeEngine& engine, std::span<const std::uint16_t> pixels, std::int32_t width,
                std::int32_t height, std::int32_t frameIndex, std::int32_t sigma,
                std::int32_t half) {
  engine.SetReadBack(false);
  if (frameIndex >= 0) {
    engine.SetOpId(33);
    engine.AddFramesArg();
    engine.AddBufferArg(engine.GetBuffer(0, true));
    engine.AddIntArg(frameIndex);
  } else {
    engine.ReleaseBuffer(kSourceBuffer);
    engine.SetOpId(34);
    engine.AddBufferArg(engine.SetBuffer(kSourceBuffer, pixels));
    engine.AddBufferArg(engine.GetBuffer(0, true));
  }
  engine.AddIntArg(width);
  engine.AddIntArg(height);
  engine.AddIntArg(sigma);
  engine.AddIntArg(half);
  engine.AddArrayArg(engine.FilterTaps().data(), engine.FilterTaps().size_bytes());
  engine.Run();
  engine.ClearArgs();
}

}  // namespace

std::optional<BlockImageSize> DownsampleOnDevice(ComputeEngine& engine,
                                                 std::span<const std::uint16_t> pixels,
                                                 std::int32_t width, std::int32_t height,
                                                 std::int32_t frameIndex, std::int32_t factor,
                                                 std::span<std::uint16_t> out) {
  const std::int32_t d = std::clamp(factor, 2, kMaxDownsampleFactor);
  const BlockImageSize size = BlockAveragedSize(width, height, d);
  if (!engine.Device() ||
      out.size() < static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height))
    return std::nullopt;
  const std::int32_t half = 3 * d;
  engine.SetFilterTaps(GaussianTaps(d, half));
  RunRowPass(engine, pixels, width, height, frameIndex, d, half);
  engine.ComputeLayerDownsampleCol(width, height, d, half);
  const ComputeBuffer* smoothed = engine.GetBuffer(1, false);
  if (!smoothed) return std::nullopt;
  return AverageImageBlocks16(smoothed->Pixels(), width, height, d, out);
}
