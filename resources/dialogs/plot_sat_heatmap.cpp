// The Satellite Heatmap window: the filter slot of a heat-map request and the coloured range.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& PlotSatHeatmap() {
  static const DialogTemplate t{
      811,
      "Satellite Heatmap",
      380,
      200,
      0,
      {
          {ControlKind::Static, -1, "Filter Slot:", At(10, 14, 90, 22)},
          {ControlKind::ComboList, 1532, "", At(100, 12, 110, 26)},
          {ControlKind::Button, 1926, "Edit Filters...", At(220, 10, 150, 28)},
          {ControlKind::Static, -1, "Min count:", At(10, 62, 90, 22)},
          {ControlKind::Slider, 1105, "", At(100, 58, 270, 30)},
          {ControlKind::Static, -1, "Max count:", At(10, 106, 90, 22)},
          {ControlKind::Slider, 1106, "", At(100, 102, 270, 30)},
          {ControlKind::DefaultButton, 1927, "Generate Heatmap", At(200, 156, 170, 32)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
