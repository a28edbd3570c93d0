#include "photometry/ui/comp_star_list_ctrl.h"

#include <QTreeWidget>

#include "platform/ui/menu.h"
#include "resources/resource_tables.h"

using namespace platform::ui;

CCompStarMenuListCtrl::CCompStarMenuListCtrl(int menuId) : menuId_(menuId) {}

CCompStarMenuListCtrl::~CCompStarMenuListCtrl() = default;

void CCompStarMenuListCtrl::PreSubclassWindow() {
  if (const auto* items = resources::FindMenuTemplate(menuId_))
    menu_ = CMenu::CreatePopupMenu(*items);
  if (auto* tree = qobject_cast<QTreeWidget*>(GetWidget())) {
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(tree, &QWidget::customContextMenuRequested, tree,
                     [this, tree](const QPoint& at) {
                       const QPoint global = tree->viewport()->mapToGlobal(at);
                       OnContextMenu(this, Point{global.x(), global.y()});
                     });
  }
  CMyListCtrlMFC::PreSubclassWindow();
}

void CCompStarMenuListCtrl::OnContextMenu(CWnd*, Point screen) {
  Point at;
  if (ContextMenuRowAt(*this, screen, at) < 0 || !menu_) return;
  if (CMenu* popup = menu_->GetSubMenu(0)) popup->TrackPopupMenu(at, GetParent());
}
