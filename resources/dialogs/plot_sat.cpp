// The Satellite Plot window: the viewer on the left, zoom, readout and display options on the
// right.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& PlotSat() {
  static const DialogTemplate t{
      802,
      "Satellite Plot",
      1100,
      700,
      DS_RESIZABLE | DS_MINIMIZEBOX | DS_MAXIMIZEBOX,
      {
          {ControlKind::Static, 1518, "", At(0, 0, 840, 700)},
          {ControlKind::Group, 1914, "Zoom Factor (1x)", At(850, 6, 244, 60)},
          {ControlKind::Slider, 1105, "", At(860, 28, 224, 28)},
          {ControlKind::RichEdit, 1377, "", At(850, 74, 244, 330), CS_MULTILINE | CS_READONLY},
          {ControlKind::Check, 1867, "Show plots in shadow", At(850, 414, 244, 22)},
          {ControlKind::Check, 1868, "Show day/night terminator", At(850, 440, 244, 22)},
          {ControlKind::Check, 1869, "Show home icon", At(850, 466, 244, 22)},
          {ControlKind::Check, 1870, "Show object labels", At(850, 492, 244, 22)},
          {ControlKind::Check, 1871, "Show sub-satellite points", At(850, 518, 244, 22)},
          {ControlKind::Button, 1766, "Clear Plot", At(850, 556, 120, 28)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
