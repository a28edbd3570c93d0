// Template 865: observations over a range of circular apertures.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& ZeroAperture() {
  static const DialogTemplate t{
      865,
      "Zero Aperture Tool",
      420,
      170,
      0,
      {
          {ControlKind::Static, -1,
           "Use this tool to create observations derived from multiple astrometry apertures.",
           At(10, 10, 400, 40)},
          {ControlKind::Static, -1, "Min aperture:", At(10, 62, 110, 20)},
          {ControlKind::Edit, 1324, "", At(120, 60, 80, 24)},
          {ControlKind::Static, -1, "pixels", At(210, 62, 60, 20)},
          {ControlKind::Static, -1, "Max aperture:", At(10, 94, 110, 20)},
          {ControlKind::Edit, 1325, "", At(120, 92, 80, 24)},
          {ControlKind::Static, -1, "pixels", At(210, 94, 60, 20)},
          {ControlKind::Button, 1041, "Cancel", At(220, 132, 90, 28)},
          {ControlKind::DefaultButton, 1857, "Create", At(320, 132, 90, 28)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
