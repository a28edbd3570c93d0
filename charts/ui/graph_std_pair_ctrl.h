#pragma once
// CGraphStdPairCtrl: the standard magnitude pairs' graph (control 1518 of template 723). The
// owner appends pointers to its pairs and keeps the bounds; the graph draws the fitted line with
// two lines at two standard deviations of the residuals beside it, and the dots. A drag box
// selects dots (Shift keeps the earlier selection); the context menu (725) deactivates, deletes
// or restores the selected pairs and hands them back to the owner to fit again.

#include <functional>
#include <memory>
#include <vector>

#include "charts/graph_drag_box.h"
#include "charts/ui/graph_ctrl_base.h"
#include "photometry/std_mag_pairs.h"

namespace platform::ui {
class CMenu;
}

class CGraphStdPairCtrl : public CGraphCtrlBase {
 public:
  static constexpr int kDeactivate = 33782, kDelete = 33748, kRestore = 33780,
                       kResetSelection = 33749;
  static constexpr unsigned kShiftKey = 0x0004;

  CGraphStdPairCtrl();
  ~CGraphStdPairCtrl() override;

  std::vector<StdMagPair*> points;  // the owner's records
  bool rangeSet = false;
  int symbolSizeLevel = 2;
  std::string symbolStrip = "/img/symbols1.png";
  bool leaveTrackingArmed = true;
  // The owner's refit after a pair command; without it the commands do nothing.
  std::function<void()> recompute;
  // Centres the image viewer on a sky position; unset while no viewer is open.
  std::function<void(double ra, double dec)> centreOnSky;

  const GraphDragBox& DragBox() const { return dragBox_; }
  double Spread() const;
  void Clear();
  void ShowMessage(std::string_view text);

  void OnLButtonDown(unsigned flags, platform::ui::Point point) override;
  void OnLButtonUp(unsigned flags, platform::ui::Point point);
  void OnMouseMove(unsigned flags, platform::ui::Point point) override;
  void OnMouseLeave();
  void OnContextMenu(platform::ui::CWnd* window, platform::ui::Point screen) override;
  bool OnCommand(int id, int code) override;

 protected:
  void LoadSymbols() override;
  bool HasPoints() const override { return !points.empty(); }
  std::string_view EmptyGraphText() const override { return "No data available."; }
  void DrawGraph(QPainter& p) override;
  bool OnMouseEvent(QEvent& event) override;

 private:
  void DrawLines(QPainter& p);
  void DrawDots(QPainter& p);
  void DrawDragBox(QPainter& p);
  void SelectInBox(unsigned flags);
  void SetPairFlags(bool inactive, bool deleted);

  GraphDragBox dragBox_;
  std::unique_ptr<platform::ui::CMenu> menu_;
};
