// The Options page of the star catalog settings: catalog, band, filter, limits and access.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& StarCatalogOptions() {
  static const DialogTemplate t{
      107,
      "Options",
      660,
      450,
      DS_CHILD | DS_NOCAPTION,
      {
          {ControlKind::Check, 1204, "Load catalog automatically", At(14, 14, 400, 22)},
          {ControlKind::Check, 1336, "Exclude stars having magnitude less than",
           At(14, 48, 330, 22)},
          {ControlKind::Edit, 1324, "", At(350, 47, 70, 24)},
          {ControlKind::Static, -1, "and greater than", At(430, 48, 130, 22)},
          {ControlKind::Edit, 1325, "", At(566, 47, 70, 24)},
          {ControlKind::Check, 1337, "Select the brightest star in each", At(14, 82, 290, 22)},
          {ControlKind::Edit, 1180, "", At(310, 81, 60, 24), CS_NUMBER},
          {ControlKind::Static, 1705, "x25 pixel region (recommended)", At(378, 82, 270, 22)},
          {ControlKind::Static, -1, "Catalog:", At(14, 126, 100, 22)},
          {ControlKind::ComboList, 1156, "", At(120, 124, 200, 26)},
          {ControlKind::Static, -1, "MagBand:", At(14, 162, 100, 22)},
          {ControlKind::ComboList, 1696, "", At(120, 160, 200, 26)},
          {ControlKind::Static, -1, "Filter:", At(14, 198, 100, 22)},
          {ControlKind::ComboList, 1361, "", At(120, 196, 200, 26)},
          {ControlKind::Check, 1867,
           "Automatically match MagBand and filter to FITS header (when available)",
           At(14, 236, 600, 22)},
          {ControlKind::Button, 1871, "Filter Translator...", At(34, 264, 170, 28)},
          {ControlKind::Check, 1206, "Access catalog via online (VizieR) service",
           At(14, 312, 400, 22)},
          {ControlKind::Static, 1319, "Server:", At(34, 346, 80, 22)},
          {ControlKind::ComboList, 1155, "", At(120, 344, 320, 26)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
