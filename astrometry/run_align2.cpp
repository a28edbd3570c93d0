#include "astrometry/align_settings.h"
#include "shell/skyloom_dlg.h"

void CSkyloomDlg::StartAlignment() {}

void CSkyloomDlg::ApplyAlignOverrides(AlignSettings&) const {}

bool CSkyloomDlg::RunAlign2(bool, const ScriptAlignRequest*) {
  return false;
}
