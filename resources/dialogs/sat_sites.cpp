// Sites.txt: the user's own list of observing sites, edited as a whole text.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& SatSites() {
  static const DialogTemplate t{
      822,
      "Sites.txt",
      900,
      560,
      0,
      {
          {ControlKind::Static, -1,
           "Each measurement in IOD format contains the number of the station from which the "
           "measurement was generated.",
           At(10, 10, 880, 40)},
          {ControlKind::Static, -1,
           "When generating measurements from within Varnu, a custom site list is generated each "
           "time measurements are produced.",
           At(10, 50, 880, 40)},
          {ControlKind::Static, -1,
           "This custom site list uses the location information associated with the active "
           "observatory (via Settings->Observatory).",
           At(10, 90, 880, 40)},
          {ControlKind::Static, -1,
           "However, when supplying external measurements, it can be helpful to have a "
           "\"sites.txt\" file to perform the association.",
           At(10, 130, 880, 40)},
          {ControlKind::Static, -1, "Contents of sites.txt file:", At(10, 176, 880, 22)},
          {ControlKind::RichEdit, 1808, "", At(10, 200, 880, 304), CS_MULTILINE | CS_VSCROLL},
          {ControlKind::Button, 1041, "Cancel", At(690, 520, 95, 28)},
          {ControlKind::DefaultButton, 1002, "OK", At(795, 520, 95, 28)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
