// The results of the threshold evaluation: target sizes, run summary and the detection map.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& EvalResults() {
  static const DialogTemplate t{
      562,
      "Detection Results",
      800,
      480,
      0,
      {
          {ControlKind::ListView, 1145, "", At(10, 10, 340, 250), CS_SINGLESEL},
          {ControlKind::ListView, 1544, "", At(10, 270, 340, 150)},
          {ControlKind::Radio, 1646, "% Detection", At(10, 440, 150, 24), CS_GROUPSTART},
          {ControlKind::Radio, 1647, "Time Factor", At(170, 440, 150, 24)},
          {ControlKind::Static, 1518, "", At(360, 10, 430, 460)},
      },
      564,
  };
  return t;
}

}  // namespace resources::dialogs
