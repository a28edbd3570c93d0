#pragma once
// The main dialog's overrides of the alignment settings, for the alignment engines.

class CSkyloomDlg;
struct AlignSettings;

namespace shell {

void ApplyAlignOverrides(const CSkyloomDlg& main, AlignSettings& settings);

}  // namespace shell
