#include "tracker/align_images.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "foundation/paths.h"
#include "imagemodel/img_dir_settings.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/run_frames_port.h"
#include "platform/message_box.h"

namespace {
constexpr int kAlignThreads = 6;
constexpr std::string_view kAlignOutputSuffix = "_a";
}  // namespace

bool AlignImages(RunFramesPort& frames, const RunStatusPort& status) {
  const int count = static_cast<int>(frames.RunFrames().size());
  if (count < 2) {
    platform::MessageBox(status.GetSafeHwnd(), "AlignImages: At least two images are required",
                         "Error", platform::MB_OK);
    return false;
  }
  status.SetProgressStatus("Aligning images", 0, count);
  const std::string folder =
      MakeOutputFolderPath(GetDirectoryPart(frames.RunFrames()[0]->path()), kAlignOutputSuffix);
  std::atomic<int> shown{0};
  auto work = [&](int k) {
    for (int i = 1; i < count; ++i) {
      if (i % kAlignThreads != k) continue;
      if (status.IsAbortRequested()) return;
      ImgFrame& frame = *frames.RunFrames()[i];
      frame.savingEnabled = true;
      frame.outputPrefix.clear();
      frame.outputFolder = folder;
      int before = shown.load();
      while (i > before && !shown.compare_exchange_weak(before, i)) {
      }
      if (i > before) {
        status.SetProgressStatus("Aligning image", i, count);
        status.SetProgressPos(i);
      }
    }
  };
  {
    std::vector<std::jthread> threads;
    for (int k = 0; k < kAlignThreads; ++k) threads.emplace_back(work, k);
  }
  return true;
}
