#pragma once
// CProgressEvalThresholdsDlg: progress of the threshold-evaluation run (template 560).
// ShowStep may be called from the run's thread.

#include <atomic>
#include <functional>

#include "foundation/ui/my_dialog.h"

class CProgressEvalThresholdsDlg : public CMyDialog {
 public:
  // abortRun sets the run's own abort flag; Abort does nothing without it (no run).
  CProgressEvalThresholdsDlg(platform::ui::CWnd* parent, std::function<void()> abortRun);

  // "Processing [done/total]... p% complete" and the bar at p; nothing once cancelled.
  void ShowStep(int stepsDone, int stepsTotal);
  bool IsCancelled() const { return cancelled_; }

  bool OnInitDialog() override;
  void DoDataExchange() override;

 private:
  void OnAbort();

  std::atomic<bool> cancelled_ = false;
  std::function<void()> abortRun_;
  platform::ui::CProgressCtrl progress_;
};
