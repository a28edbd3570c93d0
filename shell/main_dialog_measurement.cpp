#include "shell/main_dialog_measurement.h"

#include "shell/skyloom_dlg.h"

namespace shell {

const ApertureSettings& Aperture(const CSkyloomDlg& main) {
  return main.apertureSettings;
}

std::int32_t MeasurementRadius(const CSkyloomDlg& main) {
  return main.measurementRadius;
}

}  // namespace shell
