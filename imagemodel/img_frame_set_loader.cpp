#include "imagemodel/img_frame_set_loader.h"

#include <algorithm>
#include <atomic>
#include <thread>

std::vector<std::int32_t> LoadImgFrameSet(std::span<ImgFrame* const> frames,
                                          std::span<const std::string> paths,
                                          const ImgFrameLoadOptions& options, int threadCount) {
  std::vector<std::int32_t> codes(frames.size(), ImgFrame::kNoHeader);
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    FitsSampleBuffer samples;
    for (std::size_t i = next++; i < frames.size(); i = next++) {
      if (i >= paths.size() || !frames[i]) continue;
      codes[i] = frames[i]->LoadFits(paths[i], static_cast<std::int32_t>(i), options, &samples);
      if (codes[i] == ImgFrame::kLoaded) frames[i]->LoadPlateSolution();
    }
  };
  const int threads = std::clamp(threadCount, 1, kMaxFrameLoadThreads);
  const int count = static_cast<int>(std::min<std::size_t>(threads, frames.size()));
  {
    std::vector<std::jthread> workers;
    for (int t = 1; t < count; ++t) workers.emplace_back(work);
    work();
  }
  return codes;
}

std::string FrameLoadErrorText(std::int32_t code, std::string_view path) {
  return code == ImgFrame::kBadBitpix
             ? "Unsupported bit per pixel\r\nImage must be 8, 16, 32, or 64 bit"
             : "Failed to read '" + std::string(path) + "'";
}

void FillFrameSlots(std::span<ImgFrame* const> frames) {
  if (frames.empty() || !frames[0]) return;
  ImgFrame& first = *frames[0];
  first.AllocFrameSlots(static_cast<std::int32_t>(frames.size()));
  std::span<FrameSlot> slots = first.frameSlots();
  for (std::size_t i = 0; i < frames.size(); ++i) {
    if (!frames[i]) continue;
    const ImgFrame& frame = *frames[i];
    slots[i] = {frame.pixels().empty() ? nullptr : frame.pixels().data(), frame.obsTime(),
                frame.exposure(), frame.followX(), frame.followY()};
  }
}
