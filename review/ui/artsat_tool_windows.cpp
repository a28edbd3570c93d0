#include "review/ui/artsat_tool_windows.h"

bool ShowSatTopMatches(CSkyloomDlg&, SatTopMatches) {
  return false;
}

bool OpenTlePropagator(CSkyloomDlg&) {
  return false;
}

bool AddTleToPropagator(CSkyloomDlg&, const SatEntry&) {
  return false;
}
