// The plot window: the drawing at the top left, range sliders beside and below it, and the
// threshold search's controls at the bottom.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& PlotGraph() {
  static const DialogTemplate t{
      437,
      "Plot",
      1080,
      760,
      0,
      {
          {ControlKind::Static, -1, "Min Y", At(970, 8, 50, 22), CS_CENTER},
          {ControlKind::Slider, 1105, "", At(980, 34, 30, 456), CS_VERTICAL},
          {ControlKind::Static, -1, "Max Y", At(1022, 8, 50, 22), CS_CENTER},
          {ControlKind::Slider, 1106, "", At(1032, 34, 30, 456), CS_VERTICAL},
          {ControlKind::Static, -1, "Min X:", At(10, 552, 60, 22)},
          {ControlKind::Slider, 1482, "", At(76, 550, 884, 26)},
          {ControlKind::Static, -1, "Max X:", At(10, 584, 60, 22)},
          {ControlKind::Slider, 1483, "", At(76, 582, 884, 26)},
          {ControlKind::Static, -1, "Threshold", At(10, 630, 90, 22)},
          {ControlKind::Edit, 1180, "", At(104, 628, 110, 24)},
          {ControlKind::Static, -1, "Min Samples", At(10, 662, 90, 22)},
          {ControlKind::Edit, 1325, "", At(104, 660, 110, 24)},
          {ControlKind::Static, -1, "Min % Satisfy Threshold", At(10, 694, 180, 22)},
          {ControlKind::Edit, 1326, "", At(194, 692, 100, 24)},
          {ControlKind::Static, -1, "%", At(298, 694, 20, 22)},
          {ControlKind::Group, -1, "Threshold Direction", At(330, 620, 180, 96)},
          {ControlKind::Radio, 1465, "Above", At(342, 646, 150, 22), CS_GROUPSTART},
          {ControlKind::Radio, 1466, "Below", At(342, 676, 150, 22)},
          {ControlKind::Group, -1, "Search Direction", At(524, 620, 300, 96)},
          {ControlKind::Radio, 1485, "Up to down", At(536, 646, 136, 22), CS_GROUPSTART},
          {ControlKind::Radio, 1486, "Right to left", At(536, 676, 136, 22)},
          {ControlKind::Radio, 1487, "Down to up", At(676, 646, 136, 22)},
          {ControlKind::Radio, 1488, "Left to right", At(676, 676, 136, 22)},
          {ControlKind::DefaultButton, 1472, "Update", At(840, 688, 100, 28)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
