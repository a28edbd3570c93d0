#include "platform/ui/frame_widget.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShowEvent>

#include "platform/ui/wnd.h"

namespace platform::ui {
namespace {

int SizeType(const QWidget* w) {
  if (w->isMinimized()) return SIZE_MINIMIZED;
  if (w->isMaximized()) return SIZE_MAXIMIZED;
  return SIZE_RESTORED;
}

unsigned MouseFlags(const QMouseEvent* e) {
  unsigned f = 0;
  if (e->buttons() & Qt::LeftButton) f |= 0x0001;
  if (e->buttons() & Qt::RightButton) f |= 0x0002;
  if (e->modifiers() & Qt::ShiftModifier) f |= 0x0004;
  if (e->modifiers() & Qt::ControlModifier) f |= 0x0008;
  return f;
}

// The edge or corner of a drag from one window rectangle to the next: the sides that moved.
int SizingEdge(const QRect& before, const QRect& after) {
  const bool left = after.left() != before.left() && after.right() == before.right();
  const bool top = after.top() != before.top() && after.bottom() == before.bottom();
  const bool wide = after.width() != before.width();
  const bool tall = after.height() != before.height();
  if (wide && tall) {
    if (top) return left ? WMSZ_TOPLEFT : WMSZ_TOPRIGHT;
    return left ? WMSZ_BOTTOMLEFT : WMSZ_BOTTOMRIGHT;
  }
  if (wide) return left ? WMSZ_LEFT : WMSZ_RIGHT;
  return top ? WMSZ_TOP : WMSZ_BOTTOM;
}

Point PointOf(const QMouseEvent* e) {
  QPoint p = e->position().toPoint();
  return Point{p.x(), p.y()};
}

}  // namespace

FrameWidget::FrameWidget(CWnd* owner, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), owner_(owner), client_(new QWidget(this)) {
  client_->setAutoFillBackground(false);
}

FrameWidget::~FrameWidget() {
  if (owner_) owner_->DetachWidget();
}

void FrameWidget::SetMenuBar(QWidget* menuBar) {
  menuBar_ = menuBar;
  if (menuBar_) menuBar_->setParent(this);
  LayoutChildren();
}

int FrameWidget::MenuBarHeight() const {
  return menuBar_ ? menuBar_->sizeHint().height() : 0;
}

void FrameWidget::LayoutChildren() {
  int mb = MenuBarHeight();
  if (menuBar_) menuBar_->setGeometry(0, 0, width(), mb);
  client_->setGeometry(0, mb, width(), std::max(0, height() - mb));
}

void FrameWidget::DeliverSizing() {
  const QRect before = lastGeometry_;
  lastGeometry_ = geometry();
  if (!owner_ || layerMove || !isVisible() || !before.isValid() ||
      before.size() == lastGeometry_.size() || isMaximized() || isMinimized() || isFullScreen())
    return;
  const QRect g = lastGeometry_;
  const Rect proposed{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
  Rect rect = proposed;
  owner_->OnSizing(SizingEdge(before, g), rect);
  if (rect == proposed) return;
  layerMove = true;
  setGeometry(rect.left, rect.top, std::max(0, rect.Width()), std::max(0, rect.Height()));
  layerMove = false;
  lastGeometry_ = geometry();
}

void FrameWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  DeliverSizing();
  LayoutChildren();
  if (!owner_) return;
  owner_->OnSize(SizeType(this), client_->width(), client_->height());
  if (!layerMove) {
    QRect g = geometry();
    owner_->OnWindowPosChanged(WindowPos{g.x(), g.y(), g.width(), g.height(), 0});
  }
}

void FrameWidget::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  // The new size is in place already when a drag of the left or top edge moves the window.
  DeliverSizing();
  if (!owner_ || layerMove) return;
  // A move the layer did not make (the user dragged the window): let the window adjust it.
  QRect g = geometry();
  WindowPos pos{g.x(), g.y(), g.width(), g.height(), 0};
  owner_->OnWindowPosChanging(pos);
  if (pos.x != g.x() || pos.y != g.y()) {
    // move() places the frame, whose corner lies outside the window rectangle.
    layerMove = true;
    move(pos.x + (x() - g.x()), pos.y + (y() - g.y()));
    layerMove = false;
  }
  owner_->OnWindowPosChanged(pos);
}

void FrameWidget::closeEvent(QCloseEvent* event) {
  event->ignore();
  if (owner_) owner_->OnClose();
}

void FrameWidget::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (owner_ && !event->spontaneous()) owner_->OnShowWindow();
}

void FrameWidget::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (owner_ && event->type() == QEvent::ActivationChange) {
    owner_->OnActivate(isActiveWindow() ? WA_ACTIVE : WA_INACTIVE, nullptr, isMinimized());
  }
}

void FrameWidget::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
}

EventBridge::EventBridge(CWnd* owner, QObject* parent, bool paints)
    : QObject(parent), owner_(owner), paints_(paints) {}

bool EventBridge::eventFilter(QObject* watched, QEvent* event) {
  if (!owner_) return false;
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      auto* k = static_cast<QKeyEvent*>(event);
      int vk = VirtualKeyFromQt(k->key());
      if (vk == 0) break;
      unsigned flags = KeyFlagsFromModifiers(k->modifiers());
      int repeat = k->count() > 0 ? k->count() : 1;
      if (event->type() == QEvent::KeyPress) {
        owner_->OnKeyDown(vk, repeat, flags);
      } else if (!k->isAutoRepeat()) {
        owner_->OnKeyUp(vk, repeat, flags);
      }
      break;
    }
    case QEvent::MouseButtonPress: {
      auto* m = static_cast<QMouseEvent*>(event);
      if (m->button() == Qt::LeftButton) owner_->OnLButtonDown(MouseFlags(m), PointOf(m));
      break;
    }
    case QEvent::MouseButtonDblClick: {
      auto* m = static_cast<QMouseEvent*>(event);
      if (m->button() == Qt::LeftButton) owner_->OnLButtonDblClk(MouseFlags(m), PointOf(m));
      break;
    }
    case QEvent::MouseMove: {
      auto* m = static_cast<QMouseEvent*>(event);
      owner_->OnMouseMove(MouseFlags(m), PointOf(m));
      break;
    }
    case QEvent::ContextMenu: {
      auto* c = static_cast<QContextMenuEvent*>(event);
      owner_->OnContextMenu(owner_, Point{c->globalPos().x(), c->globalPos().y()});
      return true;
    }
    case QEvent::Paint: {
      if (!paints_) break;
      QPainter painter(static_cast<QWidget*>(watched));
      if (owner_->OnPaint(painter)) return true;
      break;
    }
    default:
      break;
  }
  return false;
}

int VirtualKeyFromQt(int k) {
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return 0x41 + (k - Qt::Key_A);
  if (k >= Qt::Key_0 && k <= Qt::Key_9) return 0x30 + (k - Qt::Key_0);
  if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return VK_F1 + (k - Qt::Key_F1);
  switch (k) {
    case Qt::Key_Backspace:
      return VK_BACK;
    case Qt::Key_Tab:
      return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return VK_RETURN;
    case Qt::Key_Shift:
      return VK_SHIFT;
    case Qt::Key_Control:
      return VK_CONTROL;
    case Qt::Key_Alt:
      return VK_MENU;
    case Qt::Key_Escape:
      return VK_ESCAPE;
    case Qt::Key_Space:
      return VK_SPACE;
    case Qt::Key_PageUp:
      return VK_PRIOR;
    case Qt::Key_PageDown:
      return VK_NEXT;
    case Qt::Key_End:
      return VK_END;
    case Qt::Key_Home:
      return VK_HOME;
    case Qt::Key_Left:
      return VK_LEFT;
    case Qt::Key_Up:
      return VK_UP;
    case Qt::Key_Right:
      return VK_RIGHT;
    case Qt::Key_Down:
      return VK_DOWN;
    case Qt::Key_Insert:
      return VK_INSERT;
    case Qt::Key_Delete:
      return VK_DELETE;
    default:
      return 0;
  }
}

unsigned KeyFlagsFromModifiers(Qt::KeyboardModifiers modifiers) {
  return (modifiers & Qt::AltModifier) ? KF_ALTDOWN : 0u;
}

bool IsControlKeyDown() {
  return QApplication::keyboardModifiers() & Qt::ControlModifier;
}
bool IsAltKeyDown() {
  return QApplication::keyboardModifiers() & Qt::AltModifier;
}
bool IsShiftKeyDown() {
  return QApplication::keyboardModifiers() & Qt::ShiftModifier;
}

}  // namespace platform::ui
