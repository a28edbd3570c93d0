#pragma once
// The stacking parameters the engines read from the main dialog.

#include <cstdint>

class CSkyloomDlg;

namespace shell {

int StackReferenceTime(const CSkyloomDlg& main);
// The viewer's k-sigma stacking parameters.
std::int32_t ViewerKsIterations(const CSkyloomDlg& main);
float ViewerKsKappa(const CSkyloomDlg& main);

}  // namespace shell
