#include "astrometry/align_settings.h"
#include "improc/progress_log.h"
#include "shell/skyloom_dlg.h"

void CSkyloomDlg::StartAlignment() {
  AlignSettings settings;
  if (!LoadAlignSettings(settings)) {
    SendProgressLog(*this, "Failed to load alignment settings");
    return;
  }
  SendProgressLog(*this, "Starting alignment...");
  if (IsBusy()) return;
  runMode = 12;
  StartProcessing();
}

void CSkyloomDlg::ApplyAlignOverrides(AlignSettings& settings) const {
  if (!alignRequest.requestActive) return;
  settings.threads = alignRequest.threadsOverride;
  settings.interpolation = alignRequest.interpolationOverride + 100;
  settings.method = alignRequest.methodOverride + 100;
  settings.distortion = alignRequest.distortionOverride != 0;
  settings.referenceIndex = alignRequest.refIndexOverride;
}

bool CSkyloomDlg::RunAlign2(bool, const ScriptAlignRequest*) { return false; }
