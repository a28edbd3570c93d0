// The alignment settings: threads, interpolation, mode, distortion correction, downsampling.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& AlignImages() {
  static const DialogTemplate t{
      242,
      "Align Images",
      720,
      396,
      0,
      {
          {ControlKind::Static, -1, "Number of threads:", At(10, 14, 170, 22)},
          {ControlKind::ComboList, 1361, "", At(190, 12, 80, 24)},
          {ControlKind::Static, -1, "Interpolation:", At(10, 46, 170, 22)},
          {ControlKind::ComboList, 1532, "", At(190, 44, 120, 24)},
          {ControlKind::Static, -1, "(Lanczos-3 is usually best; use bicubic for small stars)",
           At(320, 46, 390, 22)},
          {ControlKind::Static, -1, "Mode:", At(10, 78, 170, 22)},
          {ControlKind::ComboList, 1533, "", At(190, 76, 120, 24)},
          {ControlKind::Check, 1205, "Apply distortion correction", At(190, 108, 300, 22)},
          {ControlKind::Static, 1890, "Downsample:", At(10, 142, 170, 22)},
          {ControlKind::ComboList, 1534, "", At(190, 140, 80, 24)},
          {ControlKind::Static, 1889,
           "(Auto usually works; use 4 for large stars or 2 for small stars)",
           At(280, 142, 430, 22)},
          {ControlKind::Group, -1, "", At(10, 176, 700, 124)},
          {ControlKind::Static, -1, "\"Star match\" mode:", At(22, 188, 160, 22)},
          {ControlKind::Static, -1, "Use this mode if the images do not have a plate solution.",
           At(190, 188, 510, 22)},
          {ControlKind::Static, -1, "\"WCS match\" mode:", At(22, 214, 160, 22)},
          {ControlKind::Static, -1, "Recommended for datasets where all images are plate solved.",
           At(190, 214, 510, 22)},
          {ControlKind::Static, -1,
           "Note: distortion correction used by \"Star match\" is only recommended if the "
           "images have noticeable",
           At(22, 246, 680, 22)},
          {ControlKind::Static, -1,
           "distortion (e.g., from a wide-field refractor).  \"WCS match\" corrects for "
           "distortion via SIP polynomial.",
           At(22, 268, 680, 22)},
          {ControlKind::Check, 1867, "Make these settings unique to the active observatory",
           At(10, 314, 500, 22)},
          {ControlKind::Button, 1478, "Defaults", At(10, 356, 110, 28)},
          {ControlKind::Button, 1619, "Save Settings", At(130, 356, 130, 28)},
          {ControlKind::Button, 1041, "Cancel", At(520, 356, 90, 28)},
          {ControlKind::DefaultButton, 1002, "OK", At(620, 356, 90, 28)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
