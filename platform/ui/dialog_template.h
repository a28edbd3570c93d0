#pragma once
// Dialog templates: id, caption, size, style and the controls with id, kind, text and rectangle
// in pixels. Templates are data in resources/; windows are built from them.

#include <string>
#include <vector>

#include "platform/ui/win_types.h"

namespace platform::ui {

enum class ControlKind {
  Static,
  Edit,
  Button,
  DefaultButton,
  Check,
  Radio,
  Group,
  Combo,      // drop-down with an edit field
  ComboList,  // drop-down list
  ListBox,
  ListView,  // report-view list
  Progress,
  Slider,
  RichEdit,
  Tab,  // tab strip over a display area for page windows
};

// Control styles.
constexpr unsigned CS_MULTILINE = 0x0001;
constexpr unsigned CS_READONLY = 0x0002;
constexpr unsigned CS_NUMBER = 0x0004;
constexpr unsigned CS_PASSWORD = 0x0008;
constexpr unsigned CS_HIDDEN = 0x0010;
constexpr unsigned CS_DISABLED = 0x0020;
constexpr unsigned CS_GROUPSTART = 0x0040;  // first radio button of a group
constexpr unsigned CS_VSCROLL = 0x0080;
constexpr unsigned CS_SINGLESEL = 0x0100;  // list views: one selected row at most
constexpr unsigned CS_VERTICAL = 0x0200;   // sliders and progress bars
constexpr unsigned CS_CENTER = 0x0400;     // static text centred
constexpr unsigned CS_RIGHT = 0x0800;      // static text right-aligned

struct ControlTemplate {
  ControlKind kind = ControlKind::Static;
  int id = -1;
  std::string text;
  Rect rect;  // left, top, right, bottom in client pixels
  unsigned style = 0;
};

// Dialog styles.
constexpr unsigned DS_RESIZABLE = 0x0001;  // sizing border
constexpr unsigned DS_NOCAPTION = 0x0002;  // pop-up without caption or border
constexpr unsigned DS_MINIMIZEBOX = 0x0004;
constexpr unsigned DS_MAXIMIZEBOX = 0x0008;
constexpr unsigned DS_VISIBLE = 0x0010;  // shown as soon as it is created
constexpr unsigned DS_CHILD = 0x0020;    // a page inside its parent window, without a frame

struct DialogTemplate {
  int id = 0;
  std::string caption;
  int width = 0;  // client size in pixels
  int height = 0;
  unsigned style = 0;
  std::vector<ControlTemplate> controls;
  int menuId = 0;  // menu resource shown as the window's menu bar, 0 for none
};

// Control rectangles are written as left, top, width, height in templates.
inline Rect At(int x, int y, int w, int h) {
  return Rect{x, y, x + w, y + h};
}

}  // namespace platform::ui
