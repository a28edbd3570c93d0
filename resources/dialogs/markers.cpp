// The Markers window: marker 1, midpoint and marker 2 with their buttons, the distance, elapsed
// time and motion below them, then the prediction after marker 2.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

namespace {

constexpr int kColumn = 232;
constexpr int kBoxWidth = 224;
constexpr unsigned kBox = CS_MULTILINE | CS_READONLY | CS_VSCROLL;

void AddBox(std::vector<ControlTemplate>& c, const char* title, int id, int column, int y,
            int height) {
  const int x = 8 + column * kColumn;
  c.push_back({ControlKind::Static, -1, title, At(x, y, kBoxWidth, 18)});
  c.push_back({ControlKind::RichEdit, id, "", At(x, y + 20, kBoxWidth, height), kBox});
}

DialogTemplate Build() {
  DialogTemplate t{551, "Markers", 704, 640, DS_MINIMIZEBOX, {}};
  auto& c = t.controls;
  AddBox(c, "Marker 1", 1376, 0, 8, 96);
  AddBox(c, "Midpoint", 1378, 1, 8, 96);
  AddBox(c, "Marker 2", 1379, 2, 8, 96);
  c.push_back({ControlKind::Button, 1131, "Go To", At(8, 130, 70, 26)});
  c.push_back({ControlKind::Button, 1662, "Edit", At(84, 130, 70, 26)});
  c.push_back({ControlKind::Button, 1180, "Reset", At(160, 130, 70, 26)});
  c.push_back({ControlKind::Button, 1133, "Go To", At(8 + kColumn, 130, 70, 26)});
  c.push_back({ControlKind::Button, 1135, "Go To", At(8 + 2 * kColumn, 130, 70, 26)});
  c.push_back({ControlKind::Button, 1010, "Edit", At(84 + 2 * kColumn, 130, 70, 26)});
  c.push_back({ControlKind::Button, 1181, "Reset", At(160 + 2 * kColumn, 130, 70, 26)});
  AddBox(c, "Distance", 1380, 0, 166, 130);
  AddBox(c, "Time Elapsed", 1423, 1, 166, 130);
  AddBox(c, "Motion", 1083, 2, 166, 130);
  c.push_back({ControlKind::Group, -1, "Prediction", At(8, 326, 688, 250)});
  c.push_back({ControlKind::Static, -1, "Prediction year:", At(20, 352, 120, 22)});
  c.push_back({ControlKind::Edit, 1324, "", At(144, 350, 70, 24)});
  c.push_back({ControlKind::Static, -1, "month:", At(226, 352, 56, 22)});
  c.push_back({ControlKind::Edit, 1325, "", At(284, 350, 50, 24)});
  c.push_back({ControlKind::Static, -1, "day.ddd:", At(346, 352, 66, 22)});
  c.push_back({ControlKind::Edit, 1147, "", At(414, 350, 90, 24)});
  c.push_back({ControlKind::Static, -1, "Hours past M2:", At(20, 388, 120, 22)});
  c.push_back({ControlKind::Edit, 1327, "", At(144, 386, 90, 24)});
  c.push_back({ControlKind::Slider, 1105, "", At(244, 384, 440, 28)});
  c.push_back({ControlKind::RichEdit, 1381, "", At(20, 422, 664, 142), kBox});
  c.push_back({ControlKind::Button, 1638, "Marker Settings...", At(8, 600, 150, 28)});
  c.push_back({ControlKind::Button, 1644, "Create Observations for Streaked Object",
               At(166, 600, 300, 28)});
  c.push_back({ControlKind::DefaultButton, 1002, "OK", At(606, 600, 90, 28)});
  return t;
}

}  // namespace

const DialogTemplate& Markers() {
  static const DialogTemplate t = Build();
  return t;
}

}  // namespace resources::dialogs
