// DECam Manager: splitting, joining and registering the camera's exposures.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& DecamManager() {
  static const DialogTemplate t{
      246,
      "DECam Manager (experimental)",
      560,
      300,
      0,
      {
          {ControlKind::Static, -1, "Path to DECam image:", At(10, 12, 140, 20)},
          {ControlKind::Edit, 1180, "", At(150, 10, 310, 22)},
          {ControlKind::Button, 1133, "Browse...", At(470, 9, 80, 24)},
          {ControlKind::Check, 1204,
           "Also process all other images located in the same directory as the above image",
           At(10, 40, 540, 20)},
          {ControlKind::Check, 1356, "Use Montage", At(10, 64, 200, 20)},
          {ControlKind::Check, 1867, "Is InstCal", At(220, 64, 200, 20)},
          {ControlKind::Static, -1, "Apply pixel binning:", At(10, 94, 140, 20)},
          {ControlKind::Edit, 1299, "", At(150, 92, 60, 22)},
          {ControlKind::Static, -1, "Crop percent:", At(230, 94, 110, 20)},
          {ControlKind::Edit, 1300, "", At(340, 92, 60, 22)},
          {ControlKind::Static, -1, "Median CRPix1:", At(10, 124, 140, 20)},
          {ControlKind::Edit, 1301, "", At(150, 122, 80, 22)},
          {ControlKind::Static, -1, "Median CRPix2:", At(250, 124, 110, 20)},
          {ControlKind::Edit, 1302, "", At(360, 122, 80, 22)},
          {ControlKind::Button, 1002, "Extract Segments", At(10, 170, 170, 28)},
          {ControlKind::Button, 1297, "Create Composite", At(190, 170, 170, 28)},
          {ControlKind::Button, 1049, "Get Median CRPIX", At(370, 170, 180, 28)},
          {ControlKind::Button, 1360, "Align Images", At(10, 206, 170, 28)},
          {ControlKind::Button, 1357, "Insert DATE-OBS and EXPTIME", At(190, 206, 250, 28)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
