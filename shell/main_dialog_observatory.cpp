/*
 * Answers questions about the observatory, timing and scaling from the dialog's state. Timing and
 * scale options come back by value, as a snapshot, while the data set's choice is a reference that
 * shows later changes.
 */
#include "shell/main_dialog_observatory.h"

#include "foundation/time_conversions.h"
#include "imagemodel/fits_pixel_reader.h"
#include "reports/active_observatory.h"
#include "reports/observatory.h"
#include "shell/skyloom_dlg.h"

namespace shell {

const Observatory* ActiveObservatory(const CSkyloomDlg& main) {
  return main.ActiveObservatory();
}

ObservationTiming ActiveTiming(const CSkyloomDlg& main) {
  return main.ActiveTiming();
}

FitsScaleOptions ActiveScaleOptions(const CSkyloomDlg& main) {
  return main.ActiveScaleOptions();
}

const DatasetObservatoryChoice& DatasetObservatory(const CSkyloomDlg& main) {
  return main.datasetObservatory;
}

bool IsStackedSet(const CSkyloomDlg& main) {
  return main.stackedSet;
}

}  // namespace shell
