// The running Find_Orb instances to ask for an ephemeris.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& FindOrbHandler() {
  static const DialogTemplate t{
      504,
      "Select FindOrb Instance",
      640,
      330,
      0,
      {
          {ControlKind::ListView, 1536, "", At(10, 10, 620, 206)},
          {ControlKind::Static, 1537,
           "No Find_Orb instance has registered. An instance registers when a modified "
           "Find_Orb that Varnu started (the text form's \"Compute Orbit\" in legacy mode) "
           "connects to the socket named in its VARNU_FINDORB_SOCKET and sends the token of its "
           "VARNU_FINDORB_TOKEN; docs/reference.md says what it must send.",
           At(10, 222, 620, 56)},
          {ControlKind::Button, 1124, "Refresh", At(10, 284, 80, 28)},
          {ControlKind::Button, 1565, "Bring Instance to Front", At(96, 284, 160, 28)},
          {ControlKind::Button, 1566, "Terminate Instance", At(262, 284, 140, 28)},
          {ControlKind::Button, 1041, "Cancel", At(444, 284, 90, 28)},
          {ControlKind::DefaultButton, 1002, "OK", At(540, 284, 90, 28)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
