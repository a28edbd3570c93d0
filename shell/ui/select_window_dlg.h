#pragma once
// The navigation bar: one button per open tool window across the top of the main window.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ui/my_dialog.h"
#include "shell/skyloom_dlg.h"

class QObject;

namespace navigation_bar {

struct Size {
  int width = 0, height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

struct Button {
  CMyDialog* window = nullptr;
  int left = 0, top = 0, width = 0, height = 0;
};

// Size of a title's button in the bar font.
using MeasureFn = std::function<Size(const std::string& title)>;

// Font points for a bar size: 9, 10, 12 for 0, 1, 2; 9 for anything else.
int FontPoints(int bar_size);
// Character height in pixels for a font of `points` at `dpi`, rounded as MulDiv rounds.
int FontPixelHeight(int points, int dpi);

// Rows needed for the titles times the height of the text "test".
int MeasureHeight(const std::vector<WindowListEntry>& list, int bar_width,
                  const MeasureFn& measure);
// Buttons left to right, wrapping when a title does not fit the rest of the row.
std::vector<Button> LayOutButtons(const std::vector<WindowListEntry>& list, int bar_width,
                                  const MeasureFn& measure);
// Index of the button under a client point, -1 when none; an edge belongs to the earlier one.
int HitTest(const std::vector<Button>& buttons, platform::ui::Point p);
// Oldest first; windows created in the same second keep their order.
void SortByCreationTime(std::vector<WindowListEntry>& list);

}  // namespace navigation_bar

// Fills `out` from a window; false when the window has an empty title.
bool MakeWindowListEntry(CMyDialog* window, WindowListEntry& out);
// Brings a tool window to the front and moves it to the main window's top-left client corner.
void ActivateToolWindow(CMyDialog* window);

class CSelectWindowDlg : public CMyDialog {
 public:
  using Button = navigation_bar::Button;

  explicit CSelectWindowDlg(CSkyloomDlg* main);
  ~CSelectWindowDlg() override;

  // Lays the bar over the main window's client origin with the measured height.
  void Relayout();
  // New entries, a new height when it changed, no hover, repaint: the bar's part of the main
  // dialog's relayout after an activation or a title change.
  void RefreshEntries();
  // Measures over the windows open now.
  int MeasureHeight();
  bool IsMeasured() const { return measured_; }
  int MeasuredHeight() const { return measured_height_; }
  void RebuildWindowList();
  navigation_bar::Size MeasureTitle(const std::string& title);
  int HitTest(platform::ui::Point p) const { return navigation_bar::HitTest(buttons_, p); }
  void LayoutButtons();
  const std::vector<Button>& Buttons() const { return buttons_; }
  const std::vector<WindowListEntry>& WindowList() const { return window_list_; }
  int HoveredButton() const { return hovered_; }
  void ClearHover() { hovered_ = -1; }
  int BarWidth() const { return bar_width_; }
  int BarHeight() const { return bar_height_; }
  int FontPointSize() const;
  void ReleaseMeasureDC();
  void ReleasePaintBuffer();

  void OnMouseMove(unsigned flags, platform::ui::Point p) override;
  // Only the Appearance menu closes the bar; Escape on it does nothing.
  void OnCancel() override {}
  void OnLButtonDown(unsigned flags, platform::ui::Point p) override;
  void OnLButtonDblClk(unsigned flags, platform::ui::Point p) override;
  bool OnPaint(QPainter& painter) override;

 private:
  struct MeasureContext;
  struct PaintBuffer;

  void OnMouseLeave();
  void SetHovered(int index);
  CMyDialog* OpenWindowAt(int index) const;
  platform::ui::CWnd* MainWindow() const;
  PaintBuffer& EnsurePaintBuffer(int width, int height);
  void DrawButton(PaintBuffer& buffer, QPainter& painter, const Button& button, int index);

  CSkyloomDlg* main_;
  std::vector<WindowListEntry> window_list_;
  std::vector<Button> buttons_;
  int hovered_ = -1;
  int measured_height_ = 0;
  bool measured_ = false;
  int bar_width_ = 0;
  int bar_height_ = 300;
  std::unique_ptr<MeasureContext> measure_context_;
  std::unique_ptr<PaintBuffer> paint_buffer_;
  std::unique_ptr<QObject> leave_watcher_;
};
