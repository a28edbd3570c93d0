#pragma once
// CProgressComputeConfidenceDlg: progress of the confidence computation of all tracks
// (template 540). ShowTrack may be called from the worker; Cancel and closing set the flag.

#include <atomic>

#include "foundation/ui/my_dialog.h"

class CProgressComputeConfidenceDlg : public CMyDialog {
 public:
  explicit CProgressComputeConfidenceDlg(platform::ui::CWnd* parent);

  // trackNumber counts from 1.
  void ShowTrack(int trackNumber, int trackCount);
  bool IsCancelled() const { return cancelled_; }

  bool OnInitDialog() override;
  void DoDataExchange() override;
  void OnClose() override;

 private:
  std::atomic<bool> cancelled_ = false;
  platform::ui::CProgressCtrl progress_;
};
