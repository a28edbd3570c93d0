#include "charts/ui/graph_residual_dlg.h"

#include <QPainter>

#include "charts/ui/framed_rect.h"
#include "foundation/printf_text.h"
#include "platform/ui/controls.h"

using namespace platform::ui;

namespace {

constexpr int kTemplate = 466;
constexpr int kDivisionsList = 1361;
constexpr int kSamplesEdit = 1180;
constexpr int kMedianEdit = 1181;

std::optional<FrameSize> FrameOf(const ResidualMapSource& source) {
  return source.firstFrameSize ? source.firstFrameSize() : std::nullopt;
}

}  // namespace

CGraphResidualDlg::CGraphResidualDlg(CWnd* parent, ResidualMapSource source)
    : CMyDialog(kPlacementVersion, kTemplate, parent), source_(std::move(source)) {
  FitPlotArea(map_, FrameOf(source_));
  map_.divisions = 1;
  AddNotifyHandler(kDivisionsList, CBN_SELCHANGE, [this] { OnDivisionsChosen(); });
}

bool CGraphResidualDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  if (auto* list = Item<CComboBox>(kDivisionsList)) {
    for (int i = 1; i <= kResidualMaxDivisions; ++i) list->AddString(PrintfText("%i", i));
    list->SetCurSel(0);
  }
  Redraw();
  return true;
}

void CGraphResidualDlg::OnDivisionsChosen() {
  const auto* list = Item<CComboBox>(kDivisionsList);
  if (!list || list->GetCurSel() < 0) return;
  map_.divisions = list->GetCurSel() + 1;
  Redraw();
}

void CGraphResidualDlg::Redraw() {
  if (map_.boxWidth != cachedBoxWidth_ || map_.boxHeight != cachedBoxHeight_) {
    cachedBoxWidth_ = map_.boxWidth;
    cachedBoxHeight_ = map_.boxHeight;
    drawing_ = QImage();
  }
  const std::optional<FrameSize> frame = FrameOf(source_);
  if (drawing_.isNull()) {
    drawing_ = QImage(map_.boxWidth, map_.boxHeight, QImage::Format_RGB32);
    drawing_.fill(Qt::black);
    FitPlotArea(map_, frame);
  }
  if (frame) {
    if (const auto* records = source_.records ? source_.records() : nullptr)
      DrawCells(*frame, *records);
    const ResidualReadOut out = HoverReadOut(map_, source_);
    SetDlgItemText(kMedianEdit, out.median);
    SetDlgItemText(kSamplesEdit, out.count);
  }
  Invalidate(false);
}

void CGraphResidualDlg::DrawCells(const FrameSize& frame,
                                  const std::vector<StarStatRecord>& records) {
  QPainter p(&drawing_);
  p.fillRect(0, 0, map_.boxWidth, map_.boxHeight, Qt::black);
  for (int row = 0; row < map_.divisions; ++row) {
    for (int column = 0; column < map_.divisions; ++column) {
      const CellMedian cell = ResidualCellMedian(records, frame, map_.divisions, column, row);
      const CellColor c = ResidualClassColor(ResidualColorClass(cell));
      const bool hovered = map_.hovering && column == map_.hoverColumn && row == map_.hoverRow;
      p.setPen(hovered ? QColor(255, 0, 0) : QColor(0, 0, 0));
      p.setBrush(QColor(c.r, c.g, c.b));
      const CellRect r = ResidualCellRect(map_, column, row);
      DrawFramedRect(p, r.left, r.top, r.right, r.bottom);
    }
  }
}

void CGraphResidualDlg::OnMouseMove(unsigned flags, Point point) {
  if (UpdateResidualHover(map_, point.x, point.y)) Redraw();
  CMyDialog::OnMouseMove(flags, point);
}

bool CGraphResidualDlg::OnPaint(QPainter& painter) {
  if (drawing_.isNull()) return false;
  painter.drawImage(0, 0, drawing_);
  return true;
}
