// One repaint of a 1600 x 1000 view of a 4096 x 4096 16-bit frame: the level window, the display
// transform and the colour mapping of every visible pixel, at 1/4x, 1x and 4x, on one worker
// and on the default number of render workers.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

#include "viewer/display_levels.h"
#include "viewer/image_render.h"

namespace {

constexpr std::int32_t kFrameSide = 4096;
constexpr std::int32_t kViewWidth = 1600;
constexpr std::int32_t kViewHeight = 1000;

const std::vector<std::uint16_t>& Frame() {
  static const std::vector<std::uint16_t> frame = [] {
    std::vector<std::uint16_t> pixels(static_cast<std::size_t>(kFrameSide) * kFrameSide);
    std::mt19937 random(3);
    std::normal_distribution<float> noise(1200.0f, 40.0f);
    for (std::uint16_t& p : pixels) p = static_cast<std::uint16_t>(noise(random));
    return pixels;
  }();
  return frame;
}

// range(0): zoom in 1/32 units; range(1): 0 no transform, 1 flips, 2 flips and rotation;
// range(2): 0 one worker, 1 the default worker count; range(3): 1 false colour.
void BM_ViewRepaint(benchmark::State& state) {
  const std::vector<std::uint16_t>& frame = Frame();
  DisplayLayers layers;
  layers.frameWidth = layers.frameHeight = kFrameSide;
  DisplayLevels levels;
  ImgViewerSettings settings;
  settings.zoom = static_cast<std::int32_t>(state.range(0));
  settings.falseColor = state.range(3) != 0;
  const PixelFrame shown{frame, kFrameSide, kFrameSide};

  RenderInputs in;
  in.width = in.height = in.frameWidth = in.frameHeight = kFrameSide;
  in.centreX = in.centreY = kFrameSide / 2;
  in.settings = settings;
  in.transform.flipHorizontal = in.transform.flipVertical = state.range(1) >= 1;
  in.transform.rotate = state.range(1) == 2;
  in.transform.theta = 20.0 * std::numbers::pi / 180.0;
  const std::int32_t workers = state.range(2) != 0 ? RenderWorkerCount() : 1;
  std::vector<std::uint32_t> view(static_cast<std::size_t>(kViewWidth) * kViewHeight);

  for (auto _ : state) {
    in.pixels = GetDisplayedPixels(layers, levels, settings, shown, shown).pixels;
    in.levelMid = levels.levelMid;
    in.levelSigma = levels.levelSigma;
    MapPixelsThreaded(in, kViewWidth, kViewHeight, view, workers);
    benchmark::DoNotOptimize(view.data());
    benchmark::ClobberMemory();
  }
  state.counters["workers"] = workers;
  state.counters["Mpixel/s"] = benchmark::Counter(
      static_cast<double>(kViewWidth) * kViewHeight * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate, benchmark::Counter::kIs1000);
}

}  // namespace

BENCHMARK(BM_ViewRepaint)
    ->ArgNames({"zoom", "transform", "threads", "false"})
    ->ArgsProduct({{8, 32, 128}, {0, 1, 2}, {0, 1}, {0}})
    ->Args({32, 0, 0, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
