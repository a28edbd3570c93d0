#include "shell/skyloom_dlg.h"

#include "imagemodel/img_frame_writer.h"

void CSkyloomDlg::OnObservatoryChanged() {
  // Filled aside and assigned once: run threads read the copy.
  Observatory active;
  const bool found = GetActiveObservatory(datasetObservatory, active);
  observatory = std::move(active);
  activeObservatoryFlag = found;
  LoadReportParameters();
  if (window_) window_->ShowActiveObservatory();
}

ObservationTiming CSkyloomDlg::ActiveTiming() const {
  return activeObservatoryFlag ? ToObservationTiming(observatory.timing) : ObservationTiming{};
}

FitsScaleOptions CSkyloomDlg::ActiveScaleOptions() const {
  return activeObservatoryFlag ? ToFitsScaleOptions(observatory.timing) : FitsScaleOptions{};
}

FitsWriteOptions CSkyloomDlg::ActiveWriteOptions() const {
  FitsWriteOptions out;
  if (!activeObservatoryFlag) return out;
  out.applyQFactor = observatory.timing.applyQFactor;
  out.qFactor = observatory.timing.qFactor;
  return out;
}
