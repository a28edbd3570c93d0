// The status window's model: the run's threads set it, the window mirrors it on its own thread.

#include <ctime>

#include "imagemodel/image_set_port.h"
#include "improc/express_mode_port.h"
#include "shell/skyloom_dlg.h"

void CSkyloomDlg::StatusChanged() const {
  if (window_) window_->RunStatusChanged();
}

void CSkyloomDlg::SetStatusText(std::string_view text) const {
  {
    std::lock_guard lock(progressMutex_);
    progress_.status = std::string(text);
  }
  StatusChanged();
}

void CSkyloomDlg::SetProgressStatus(std::string_view text, int index, int total) const {
  SetStatusText(std::string(text) + " (" + std::to_string(index + 1) + "/" + std::to_string(total) +
                ")");
}

void CSkyloomDlg::SetProgressRange(int low, int high) const {
  {
    std::lock_guard lock(progressMutex_);
    progress_.low = low;
    progress_.high = high;
  }
  StatusChanged();
}

void CSkyloomDlg::SetProgressPos(int position) const {
  {
    std::lock_guard lock(progressMutex_);
    progress_.position = position;
  }
  StatusChanged();
}

RunProgress CSkyloomDlg::GetRunProgress() const {
  std::lock_guard lock(progressMutex_);
  return progress_;
}

void CSkyloomDlg::ResetStatus() const {
  {
    std::lock_guard lock(progressMutex_);
    progress_ = RunProgress{};
  }
  if (window_) window_->ResetStatusWindow();
  StatusChanged();
}

void CSkyloomDlg::EnableRunButtons(bool abort, bool pause) const {
  if (window_) window_->EnableRunButtons(abort, pause);
}

bool CSkyloomDlg::IsAbortRequested() const {
  if (abortRequested.load()) return true;
  const std::int64_t start = runStartTime.load();
  if (start != 0 && !pauseRequested.load() && trackerParams.TimeoutMinutes != 0.0) {
    const double now = static_cast<double>(std::time(nullptr));
    const double minutes =
        (now - static_cast<double>(start)) / 60.0 - static_cast<double>(pausedSeconds) / 60.0;
    if (minutes > trackerParams.TimeoutMinutes) return true;
  }
  return expressMode && expressMode->AbortRequested();
}

void CSkyloomDlg::RequestAbortFromWindow() {
  abortRequested = true;
  if (imageSet) imageSet->SetSessionActive(true);
}

int CSkyloomDlg::GetTrackingProgress() const {
  RunProgress p = GetRunProgress();
  if (p.status.find("Tracking...") == std::string::npos || p.high <= 0) return 0;
  return static_cast<int>(static_cast<double>(p.position) / p.high * 100.0);
}
