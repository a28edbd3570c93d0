// The image viewer: the view with its position sliders, and the stacking, zoom, contrast,
// intensity, arrow and crosshair-information controls in a column on the right.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& ImgViewer() {
  static const DialogTemplate t{
      156,
      "Image Viewer",
      777,
      600,
      DS_RESIZABLE | DS_MINIMIZEBOX | DS_MAXIMIZEBOX,
      {
          {ControlKind::Static, 1518, "", At(0, 0, 512, 512)},
          {ControlKind::Slider, 1053, "", At(0, 514, 512, 22)},
          {ControlKind::Slider, 1105, "", At(514, 0, 22, 512), CS_VERTICAL},
          {ControlKind::ComboList, 1216, "", At(0, 542, 200, 24)},
          {ControlKind::RichEdit, 1377, "", At(208, 542, 328, 24), CS_READONLY},
          {ControlKind::Group, 1624, "Dynamic Stacking", At(545, 0, 225, 112)},
          {ControlKind::ComboList, 1831, "", At(555, 20, 205, 24)},
          {ControlKind::Static, 1880, "Iter:", At(555, 50, 40, 22)},
          {ControlKind::Edit, 1324, "", At(597, 50, 50, 22)},
          {ControlKind::Static, 1881, "Kappa:", At(655, 50, 50, 22)},
          {ControlKind::Edit, 1325, "", At(707, 50, 53, 22)},
          {ControlKind::Radio, 1474, "Zero motion", At(555, 80, 105, 22), CS_GROUPSTART},
          {ControlKind::Radio, 1084, "Tracked", At(665, 80, 95, 22)},
          {ControlKind::Group, 1052, "Zoom Factor", At(545, 118, 225, 58)},
          {ControlKind::Slider, 1050, "", At(555, 142, 205, 26)},
          {ControlKind::Group, 1390, "Contrast", At(545, 180, 225, 58)},
          {ControlKind::Slider, 1222, "", At(555, 204, 205, 26)},
          {ControlKind::Group, 1391, "Intensity", At(545, 242, 225, 58)},
          {ControlKind::Slider, 1223, "", At(555, 266, 205, 26)},
          {ControlKind::Button, 1130, "^", At(642, 306, 30, 30)},
          {ControlKind::Button, 1132, "<", At(608, 338, 30, 30)},
          {ControlKind::Button, 1133, ">", At(676, 338, 30, 30)},
          {ControlKind::Button, 1131, "v", At(642, 370, 30, 30)},
          {ControlKind::Group, 1625, "Crosshair Information", At(545, 406, 225, 124)},
          {ControlKind::RichEdit, 1376, "", At(553, 426, 209, 96), CS_READONLY | CS_MULTILINE},
          {ControlKind::Button, 1143, "Create observation...", At(545, 538, 225, 26)},
          {ControlKind::Button, 1009, "View PSF...", At(545, 568, 110, 26)},
          {ControlKind::Button, 1049, "test stars", At(660, 568, 110, 26), CS_HIDDEN},
      },
      266,
  };
  return t;
}

}  // namespace resources::dialogs
