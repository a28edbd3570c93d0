#pragma once
// The main dialog as the ports it implements, for code that holds it without its class.

class CSkyloomDlg;
class ComputeChoicePort;
class ObservatoryPort;
class RunFramesPort;
class RunStatusPort;
class StarCatalogPort;

namespace shell {

RunStatusPort& RunStatusOf(CSkyloomDlg& main);
RunFramesPort& RunFramesOf(CSkyloomDlg& main);
StarCatalogPort& StarCatalogOf(CSkyloomDlg& main);
ObservatoryPort& ObservatoryOf(CSkyloomDlg& main);
const ComputeChoicePort& ComputeChoiceOf(const CSkyloomDlg& main);

}  // namespace shell
