#include "foundation/ui/anchor.h"

#include <QApplication>
#include <QSizeGrip>
#include <QStyle>
#include <QWidget>

using namespace platform::ui;

Rect AnchoredRect(const Anchor& a, int dx, int dy) {
  Rect r = a.rect;
  int ox = static_cast<int>(dx * a.moveX);
  int oy = static_cast<int>(dy * a.moveY);
  r.left += ox;
  r.right += ox;
  r.top += oy;
  r.bottom += oy;
  r.right += static_cast<int>(dx * a.growX);
  r.bottom += static_cast<int>(dy * a.growY);
  return r;
}

ControlMoveBatch::ControlMoveBatch(CWnd* window) : window_(window) {
  if (QWidget* c = window_->GetClientWidget()) c->setUpdatesEnabled(false);
}

ControlMoveBatch::~ControlMoveBatch() {
  if (QWidget* c = window_->GetClientWidget()) c->setUpdatesEnabled(true);
}

void ControlMoveBatch::Move(CWnd* control, const Rect& r) {
  if (QWidget* w = control->GetWidget()) {
    w->setGeometry(r.left, r.top, r.Width(), r.Height());
    ++count_;
  }
}

std::unique_ptr<CWnd> CreateSizeGrip(CWnd* window) {
  QWidget* client = window->GetClientWidget();
  if (!client) return nullptr;
  auto* grip = new QSizeGrip(client);
  int cx = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  int cy = cx;
  Rect c = window->GetClientRect();
  grip->setGeometry(c.right - cx, c.bottom - cy, cx, cy);
  auto wrapper = std::make_unique<CWnd>();
  wrapper->AttachWidget(grip, -1, "Scrollbar", window);
  grip->show();
  return wrapper;
}

void ShowSizeGrip(CWnd* grip, CWnd* window) {
  if (grip && grip->GetWidget()) grip->GetWidget()->setVisible(!window->IsZoomed());
}
