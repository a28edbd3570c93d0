#pragma once
// The Qt side of a window: the top-level frame (menu bar over a client area) and the bridge that
// turns a widget's input and paint events into the owning CWnd's handlers.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "platform/ui/keyboard.h"

namespace platform::ui {

class CWnd;

class FrameWidget : public QWidget {
 public:
  FrameWidget(CWnd* owner, QWidget* parent, Qt::WindowFlags flags);
  ~FrameWidget() override;
  QWidget* client() const { return client_; }
  void SetMenuBar(QWidget* menuBar);
  int MenuBarHeight() const;
  // Places menu bar and client now (a hidden window gets no resize event until shown).
  void LayoutChildren();
  void Disown() { owner_ = nullptr; }
  CWnd* owner() const { return owner_; }
  // Set while the layer itself moves the window, so the move is not taken as the user's.
  bool layerMove = false;
  // The layer placed the window: the next change of size is measured from here.
  void NoteLayerGeometry() { lastGeometry_ = geometry(); }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // A change of size that the layer did not make: the owner's sizing handler may correct it.
  void DeliverSizing();

  CWnd* owner_;
  QWidget* client_;
  QRect lastGeometry_;
  QPointer<QWidget> menuBar_;  // owned by the window's CMenu, which may go first
};

// Routes one widget's mouse, key, context-menu and (optionally) paint events to its CWnd.
class EventBridge : public QObject {
 public:
  EventBridge(CWnd* owner, QObject* parent, bool paints);
  void Disown() { owner_ = nullptr; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  CWnd* owner_;
  bool paints_;
};

// Virtual-key code of a Qt key, 0 when it has none.
int VirtualKeyFromQt(int qtKey);
// Key flags of an event's modifiers (KF_ALTDOWN when Alt is held).
unsigned KeyFlagsFromModifiers(Qt::KeyboardModifiers modifiers);

}  // namespace platform::ui
