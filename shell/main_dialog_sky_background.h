#pragma once
// The sky background settings the main dialog read at construction.

class CSkyloomDlg;
struct SkyBackgroundSettings;

namespace shell {

const SkyBackgroundSettings& SkyBackground(const CSkyloomDlg& main);

}  // namespace shell
