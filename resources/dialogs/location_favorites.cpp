// Location Favorites: the sky positions bookmarked in the image viewer, with their altitude
// and azimuth at the active site.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& LocationFavorites() {
  static const DialogTemplate t{
      824,
      "Location Favorites",
      480,
      400,
      0,
      {
          {ControlKind::ListView, 1851, "", At(10, 10, 460, 250)},
          {ControlKind::Static, -1, "Coordinates:", At(10, 272, 100, 20)},
          {ControlKind::Static, 1852, "", At(116, 272, 354, 20)},
          {ControlKind::Static, -1, "Name:", At(10, 306, 100, 20)},
          {ControlKind::Edit, 1853, "", At(116, 302, 230, 24)},
          {ControlKind::Button, 1854, "Update Name", At(356, 301, 114, 26)},
          {ControlKind::Button, 1855, "Delete", At(10, 360, 110, 26)},
          {ControlKind::Button, 1856, "Refresh", At(360, 360, 110, 26)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
