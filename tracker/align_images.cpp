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
#include "platform/message_box.h"
#include "shell/main_dialog_frames.h"
#include "shell/main_dialog_progress.h"
#include "shell/main_dialog_window.h"

namespace {
constexpr int kAlignThreads = 6;
constexpr std::string_view kAlignOutputSuffix = "_a";
}  // namespace

bool AlignImages(CSkyloomDlg& main) {
  const int count = static_cast<int>(shell::RunFrames(main).size());
  if (count < 2) {
    platform::MessageBox(shell::MainWindowHandle(main),
                         "AlignImages: At least two images are required", "Error", platform::MB_OK);
    return false;
  }
  shell::SetProgressStatus(main, "Aligning images", 0, count);
  const std::string folder =
      MakeOutputFolderPath(GetDirectoryPart(shell::RunFrames(main)[0]->path()), kAlignOutputSuffix);
  std::atomic<int> shown{0};
  auto work = [&](int k) {
    for (int i = 1; i < count; ++i) {
      if (i % kAlignThreads != k) continue;
      if (shell::IsAbortRequested(main)) return;
      ImgFrame& frame = *shell::RunFrames(main)[i];
      frame.savingEnabled = true;
      frame.outputPrefix.clear();
      frame.outputFolder = folder;
      int before = shown.load();
      while (i > before && !shown.compare_exchange_weak(before, i)) {
      }
      if (i > before) {
        shell::SetProgressStatus(main, "Aligning image", i, count);
        shell::SetProgressPos(main, i);
      }
    }
  };
  {
    std::vector<std::jthread> threads;
    for (int k = 0; k < kAlignThreads; ++k) threads.emplace_back(work, k);
  }
  return true;
}
