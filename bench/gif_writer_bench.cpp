// The animated GIF writer on view-sized screen captures (1024x768): a picture that pans by a
// few pixels per frame, at the three qualities' depths (16, 8, 1), in frames per second.
// "bytes_per_frame" is the file's size over the frames written.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "viewer/gif_writer.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;

// A grey star field with a few coloured marks, shifted by offset columns.
std::vector<std::uint8_t> Capture(int offset) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kWidth) * kHeight * 4);
  std::mt19937 random(5);
  std::vector<std::uint8_t> field(static_cast<std::size_t>(kWidth) * 2 * kHeight);
  for (auto& v : field)
    v = static_cast<std::uint8_t>(40 + random() % 24 + (random() % 500 == 0) * 150);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const std::uint8_t g = field[static_cast<std::size_t>(y) * kWidth * 2 + x + offset];
      std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * kWidth + x) * 4];
      const bool mark = (x % 200) < 3 && (y % 150) < 40;
      p[0] = mark ? 255 : g;
      p[1] = mark ? 160 : g;
      p[2] = mark ? 0 : g;
      p[3] = 255;
    }
  return rgba;
}

void BM_GifWriterFrames(benchmark::State& state) {
  const auto depth = static_cast<std::int32_t>(state.range(0));
  std::vector<std::vector<std::uint8_t>> captures;
  for (int i = 0; i < 8; ++i) captures.push_back(Capture(i * 3));
  std::size_t bytes = 0, frames = 0;
  for (auto _ : state) {
    GifWriter writer;
    writer.Begin(kWidth, kHeight);
    for (const auto& c : captures) writer.AddFrame(c, 4, depth);
    bytes += writer.End().size();
    frames += captures.size();
  }
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["bytes_per_frame"] = static_cast<double>(bytes) / static_cast<double>(frames);
}
BENCHMARK(BM_GifWriterFrames)->Arg(16)->Arg(8)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
