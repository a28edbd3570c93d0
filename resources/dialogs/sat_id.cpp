// Sat ID Settings: the satellite identifier's executable, its three options and where to get
// it and its element files.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& SatId() {
  static const DialogTemplate t{
      379,
      "Sat ID Settings",
      600,
      470,
      0,
      {
          {ControlKind::Static, -1,
           "sat_id checks a set of observations for a matching artificial satellite.",
           At(10, 10, 580, 20)},
          {ControlKind::Group, -1, "Path to sat_id", At(10, 38, 580, 58)},
          {ControlKind::Edit, 1180, "", At(20, 62, 460, 24)},
          {ControlKind::Button, 1133, "Browse...", At(490, 61, 90, 26)},
          {ControlKind::Static, -1, "Max matches per object:", At(10, 110, 200, 20)},
          {ControlKind::Edit, 1324, "", At(220, 108, 100, 24), CS_NUMBER},
          {ControlKind::Static, -1, "Max radius:", At(10, 140, 200, 20)},
          {ControlKind::Edit, 1325, "", At(220, 138, 100, 24)},
          {ControlKind::Static, -1, "degrees", At(330, 140, 120, 20)},
          {ControlKind::Static, -1, "Max motion mismatch:", At(10, 170, 200, 20)},
          {ControlKind::Edit, 1326, "", At(220, 168, 100, 24)},
          {ControlKind::Static, -1, "arcmin/sec", At(330, 170, 120, 20)},
          {ControlKind::Group, -1, "Additional Resources", At(10, 204, 580, 170)},
          {ControlKind::Static, -1, "More information about sat_id:", At(20, 226, 270, 20)},
          {ControlKind::Static, 1771, "", At(290, 226, 290, 20)},
          {ControlKind::Static, -1, "History of sat_id:", At(20, 250, 270, 20)},
          {ControlKind::Static, 1772, "", At(290, 250, 290, 20)},
          {ControlKind::Static, -1, "TLE repository:", At(20, 274, 270, 20)},
          {ControlKind::Static, 1773, "", At(290, 274, 290, 20)},
          {ControlKind::Static, -1,
           "ALL_TLE file, place inside TLE directory:", At(20, 298, 270, 20)},
          {ControlKind::Static, 1774, "", At(290, 298, 290, 20)},
          {ControlKind::Static, -1, "ALL_TLE (mirror):", At(20, 322, 270, 20)},
          {ControlKind::Static, 1775, "", At(290, 322, 290, 20)},
          {ControlKind::Static, -1, "Other TLE files:", At(20, 346, 270, 20)},
          {ControlKind::Static, 1776, "", At(290, 346, 290, 20)},
          {ControlKind::Static, -1, "Note:", At(10, 384, 50, 20)},
          {ControlKind::Static, -1, "The TLE files must reside in the same directory as sat_id",
           At(60, 384, 530, 20)},
          {ControlKind::Static, -1,
           "You must also have a current copy of ObsCodes.htm in the same directory as sat_id",
           At(60, 406, 530, 20)},
          {ControlKind::DefaultButton, 1002, "OK", At(400, 436, 90, 26)},
          {ControlKind::Button, 1041, "Cancel", At(500, 436, 90, 26)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
