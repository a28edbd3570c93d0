// The Advanced page of the star catalog settings: options that other parts of the program read.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& StarCatalogAdvanced() {
  static const DialogTemplate t{
      758,
      "Advanced",
      660,
      450,
      DS_CHILD | DS_NOCAPTION,
      {
          {ControlKind::Check, 1867, "Use 3rd order plate solution (recommended)",
           At(14, 14, 600, 22)},
          {ControlKind::Check, 1876, "Remove plate solution when modifying image (recommended)",
           At(14, 48, 600, 22)},
          {ControlKind::Check, 1910, "Require at least", At(14, 82, 160, 22)},
          {ControlKind::Edit, 1327, "", At(180, 81, 60, 24), CS_NUMBER},
          {ControlKind::Static, -1, "catalog stars in the image.", At(248, 82, 300, 22)},
          {ControlKind::Check, 1911,
           "Compute astrometry from local star fitting solution (recommended)",
           At(14, 116, 620, 22)},
          {ControlKind::Check, 1205, "Automatically fall back to global solution when necessary",
           At(34, 144, 600, 22)},
          {ControlKind::Check, 1383,
           "Compute ZeroPt from global solution (slower; useful for images with CCD gaps)",
           At(14, 178, 640, 22)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
