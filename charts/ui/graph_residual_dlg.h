#pragma once
// CGraphResidualDlg: the modeless "Median Residual" window (template 466). It maps the median
// astrometric residual of the image-statistics report over the first frame in N x N cells and
// reads out the cell under the pointer.

#include <QImage>

#include "charts/residual_map.h"
#include "foundation/ui/my_dialog.h"

class CGraphResidualDlg : public CMyDialog {
 public:
  CGraphResidualDlg(platform::ui::CWnd* parent, ResidualMapSource source);

  const ResidualMap& Map() const { return map_; }
  // Redraws the map from the source and invalidates the box.
  void Redraw();

  bool OnInitDialog() override;
  void OnMouseMove(unsigned flags, platform::ui::Point point) override;
  bool OnPaint(QPainter& painter) override;

 private:
  void OnDivisionsChosen();
  void DrawCells(const FrameSize& frame, const std::vector<StarStatRecord>& records);

  ResidualMapSource source_;
  ResidualMap map_;
  int cachedBoxWidth_ = -1;
  int cachedBoxHeight_ = -1;
  QImage drawing_;  // null until made
};
