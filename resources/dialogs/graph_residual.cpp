// The median-residual map: the 512 x 512 map at the top left, the division count and the read-out
// of the cell under the pointer below it.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& GraphResidual() {
  static const DialogTemplate t{
      466,
      "Median Residual",
      512,
      580,
      0,
      {
          {ControlKind::Static, -1, "Num divisions:", At(10, 524, 110, 22)},
          {ControlKind::ComboList, 1361, "", At(124, 522, 70, 24)},
          {ControlKind::Static, -1, "Num samples:", At(210, 524, 100, 22)},
          {ControlKind::Edit, 1180, "", At(312, 522, 60, 24), CS_READONLY},
          {ControlKind::Static, -1, "Median residual:", At(10, 552, 130, 22)},
          {ControlKind::Edit, 1181, "", At(144, 550, 90, 24), CS_READONLY},
      },
  };
  return t;
}

}  // namespace resources::dialogs
