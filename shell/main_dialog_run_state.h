#pragma once
// Which kind of run is active, as the main dialog holds it.

class CSkyloomDlg;

namespace shell {

bool IsAutoRunActive(const CSkyloomDlg& main);
bool IsScriptRunActive(const CSkyloomDlg& main);

}  // namespace shell
