// Image statistics of catalog stars: the sample size, its selection, the threads and the run.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& ImgStats() {
  static const DialogTemplate t{
      435,
      "Image Statistics",
      340,
      186,
      0,
      {
          {ControlKind::Static, -1, "Max Stars:", At(10, 14, 116, 22)},
          {ControlKind::Edit, 1328, "", At(130, 12, 80, 24), CS_NUMBER},
          {ControlKind::Static, -1, "(Default 2000)", At(218, 14, 112, 22)},
          {ControlKind::Static, -1, "Star Selection:", At(10, 48, 116, 22)},
          {ControlKind::ComboList, 1361, "Fixed|Random", At(130, 46, 110, 24)},
          {ControlKind::Static, -1, "Threads:", At(10, 82, 116, 22)},
          {ControlKind::ComboList, 1507, "", At(130, 80, 80, 24)},
          {ControlKind::Progress, 1395, "", At(10, 116, 320, 18)},
          {ControlKind::Button, 1412, "Start", At(230, 148, 100, 28)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
