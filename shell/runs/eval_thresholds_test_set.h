#pragma once
// For the threshold evaluation's tests: the main window as the evaluation reaches it, and a
// main dialog over a folder of plate-solved frames in the image manager's list.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "compute/compute_device.h"
#include "imagemodel/img_frame.h"
#include "shell/runs/eval_thresholds_run.h"
#include "shell/runs/recording_main_window.h"
#include "shell/skyloom_dlg.h"
#include "tests/test_support.h"
#include "tracker/synthetic_fits_set.h"

// The main window as the threshold evaluation reaches it: its step messages and catalog
// completions go back to the main dialog, the progress window and the results opener are noted.
class EvalWindow : public RecordingMainWindow {
 public:
  explicit EvalWindow(CSkyloomDlg& main) : RecordingMainWindow(main), main_(main) {}
  platform::LRESULT HandleMessage(platform::Message& m) override {
    if (m.id == MSG_EVAL_THRESHOLDS_STEP) {
      codes.push_back(static_cast<int>(m.wParam));
      if (onCode) onCode(static_cast<int>(m.wParam));
      if (m.wParam == kEvalThresholdsLoadCatalog && catalogLoad)
        catalogLoad();
      else
        main_.evalThresholds->OnStepComplete(static_cast<int>(m.wParam), m.lParam != 0);
    }
    if (m.id == 32776) main_.StartEvalImages(m.lParam != 0);
    return RecordingMainWindow::HandleMessage(m);
  }
  void ShowEvalThresholdsStep(int done, int total) override {
    progressOpen = true;
    steps.emplace_back(done, total);
  }
  void CloseEvalThresholdsProgress() override { progressOpen = false; }
  void OpenEvalResults(std::span<const ThresholdStepResult> steps,
                       const EvalThresholdsSummary& summary) override {
    ++resultsOpened;
    resultsShown = steps.size();
    summaryShown = summary;
  }
  void RunStatusChanged() override {
    std::lock_guard lock(statusMutex);
    const std::string s = main_.GetRunProgress().status;
    if (statuses.empty() || statuses.back() != s) statuses.push_back(s);
  }
  int StatusCount(std::string_view text) {
    std::lock_guard lock(statusMutex);
    return static_cast<int>(std::count(statuses.begin(), statuses.end(), text));
  }

  std::vector<int> codes;
  std::function<void(int)> onCode;
  std::function<void()> catalogLoad;  // in place of the catalog thread
  std::vector<std::pair<int, int>> steps;
  bool progressOpen = false;
  int resultsOpened = 0;
  std::size_t resultsShown = 0;
  EvalThresholdsSummary summaryShown;
  std::mutex statusMutex;
  std::vector<std::string> statuses;

 private:
  CSkyloomDlg& main_;
};

// Frames (60 s every 120 s) in the image manager's list; pixels and layout as WriteFitsFrames
// takes them.
struct EvalSet {
  varnu::test::ScopedDataDir data;
  varnu::test::TempDir dir;
  varnu::test::MessageBoxRecorder boxes;
  FakeImageSet set;
  CSkyloomDlg main;
  EvalWindow window{main};
  std::vector<std::string> files;

  EvalSet(const std::vector<std::uint16_t>& pixels, const FitsFramesLayout& layout,
          bool solved = true) {
    files = WriteFitsFrames(dir.str(), pixels, layout, solved);
    set.SetFiles(files, layout.width ? layout.width : layout.size,
                 layout.height ? layout.height : layout.size);
    main.imageSet = &set;
    main.trackerManual = 0;
  }
  void Slot(const EvalThresholdsSettings& s) {
    ASSERT_TRUE(SaveEvalThresholdsSlot(0, s));
    ASSERT_TRUE(SaveEvalSlotInfo(EvalSlotInfo{}));
  }
  EvalThresholdsRun& run() { return *main.evalThresholds; }
  // Loads the frames only.
  void Load() {
    main.runMode = -1;
    main.StartProcessing(true);
    ASSERT_EQ(main.runFrames.size(), files.size());
  }
  std::vector<std::uint16_t> Pixels() const {
    const auto all = main.runDevice->Frames();
    return {all.begin(), all.end()};
  }
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& b : boxes.boxes()) texts.push_back(b.caption + ": " + b.text);
    return texts;
  }
  // Until done holds, or a generous bound so that a stalled chain fails instead of hanging.
  bool WaitFor(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(10);
    bool met = false;
    platform::WaitUntil([&] {
      met = done();
      return met || std::chrono::steady_clock::now() > until;
    });
    return met;
  }
  // Until nothing of a chain that stopped is left running.
  void Settle() {
    window.Flush();
    main.evalThresholdsThread.Join();
    window.Flush();
  }
};
