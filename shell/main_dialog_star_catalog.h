#pragma once
// The reference stars of the loaded set and their centroid search, as the main dialog holds them.

#include <cstdint>

class CSkyloomDlg;
class StarCatalog;

namespace shell {

StarCatalog& RunStarCatalog(CSkyloomDlg& main);
const StarCatalog& RunStarCatalog(const CSkyloomDlg& main);
std::int32_t StarSearchRadius(const CSkyloomDlg& main);

}  // namespace shell
