// Find_Orb Configuration: the road to the orbit program, its executables and the diagnostic test.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& PathFindOrb() {
  static const DialogTemplate t{
      275,
      "Find_Orb Configuration",
      560,
      590,
      0,
      {
          {ControlKind::Static, -1,
           "Find_Orb determines orbital elements and residuals from observations.",
           At(10, 10, 540, 20)},
          {ControlKind::Group, -1, "Mode", At(10, 38, 540, 58)},
          {ControlKind::Radio, 1646, "Online service", At(20, 62, 160, 24), CS_GROUPSTART},
          {ControlKind::Radio, 1647, "Local installation", At(190, 62, 170, 24)},
          {ControlKind::Radio, 1648, "Legacy installation", At(370, 62, 170, 24)},
          {ControlKind::Group, -1, "Local Installation", At(10, 106, 540, 84)},
          {ControlKind::Static, -1, "Path to fo_modified:", At(20, 128, 520, 20)},
          {ControlKind::Edit, 1138, "", At(20, 152, 420, 24)},
          {ControlKind::Button, 1139, "Browse...", At(450, 151, 90, 26)},
          {ControlKind::Group, -1, "Legacy Installation", At(10, 200, 540, 84)},
          {ControlKind::Static, -1, "Path to find_o64_modified:", At(20, 222, 520, 20)},
          {ControlKind::Edit, 1136, "", At(20, 246, 420, 24)},
          {ControlKind::Button, 1137, "Browse...", At(450, 245, 90, 26)},
          {ControlKind::Group, -1, "Find_Orb Diagnostic Test", At(10, 294, 540, 196)},
          {ControlKind::Button, 1765, "Run Diagnostic Test", At(20, 318, 170, 26)},
          {ControlKind::Button, 1766, "Clear", At(200, 318, 90, 26)},
          {ControlKind::RichEdit, 1376, "", At(20, 352, 520, 128), CS_MULTILINE | CS_READONLY},
          {ControlKind::Static, -1,
           "The original Find_Orb can be downloaded here:", At(10, 500, 320, 20)},
          {ControlKind::Static, 1770, "", At(330, 500, 220, 20)},
          {ControlKind::Static, -1,
           "The modified Find_Orb can be downloaded here:", At(10, 524, 320, 20)},
          {ControlKind::Static, 1771, "", At(330, 524, 220, 20)},
          {ControlKind::DefaultButton, 1002, "OK", At(360, 554, 90, 26)},
          {ControlKind::Button, 2, "Cancel", At(460, 554, 90, 26)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
