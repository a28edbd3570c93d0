/*
 * Gives the dialog's one star catalog by reference, writable or read-only as the dialog passed in
 * is, and the search radius by value.
 */
#include "shell/main_dialog_star_catalog.h"

#include "shell/skyloom_dlg.h"

namespace shell {

StarCatalog& RunStarCatalog(CSkyloomDlg& main) {
  return main.starCatalog;
}

const StarCatalog& RunStarCatalog(const CSkyloomDlg& main) {
  return main.starCatalog;
}

std::int32_t StarSearchRadius(const CSkyloomDlg& main) {
  return main.starSearchRadius;
}

}  // namespace shell
