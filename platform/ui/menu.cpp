/*
 * Builds Qt menu bars and popups from template trees and lets callers address the entries by
 * position or by command id. The id of a command is stored as a dynamic property on its QAction,
 * so lookups walk the live Qt widgets instead of a separate table. A chosen entry is turned back
 * into that id and sent to the owner window through SendCommand. Wrappers from the two create
 * functions own their widget; submenu wrappers are made on demand and only refer to popups held by
 * the Qt tree.
 */
#include "platform/ui/menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <map>

#include "platform/ui/wnd.h"

namespace platform::ui {

struct CMenu::Impl {
  // Turns null by itself when Qt deletes the widget first, for example along with a parent window.
  QPointer<QWidget> widget;  // QMenuBar or QMenu
  bool ownsWidget = false;
  CWnd* owner = nullptr;
  CMenu* root = nullptr;
  int indexInBar = -1;
  // Keyed by popup and not by position, so deleting an earlier entry leaves the other wrappers
  // matched to their menus.
  std::map<QMenu*, std::unique_ptr<CMenu>> submenus;
};

namespace {

constexpr const char* kIdProperty = "varnu_menu_id";

QString ToQt(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QAction* NewItem(QWidget* menu, int id, std::string_view text) {
  auto* a = new QAction(ToQt(text), menu);
  a->setProperty(kIdProperty, id);
  menu->addAction(a);
  return a;
}

QMenu* NewPopup(QWidget* parent, std::string_view text) {
  auto* m = new QMenu(ToQt(text), parent);
  if (auto* bar = qobject_cast<QMenuBar*>(parent))
    bar->addMenu(m);
  else
    static_cast<QMenu*>(parent)->addMenu(m);
  return m;
}

// Tests isPopup first, so a popup with no text and id 0 is not taken for a separator.
void Fill(QWidget* menu, const std::vector<MenuTemplateItem>& items) {
  for (const auto& item : items) {
    if (item.isPopup) {
      Fill(NewPopup(menu, item.text), item.popup);
    } else if (item.id == 0 && item.text.empty()) {
      auto* sep = new QAction(menu);
      sep->setSeparator(true);
      menu->addAction(sep);
    } else {
      NewItem(menu, item.id, item.text);
    }
  }
}

// Depth first in menu order, so with duplicate ids the first one wins. Entries that open a popup
// are searched but never returned themselves.
QAction* FindIn(QWidget* menu, int id) {
  if (!menu) return nullptr;
  for (QAction* a : menu->actions()) {
    if (a->menu()) {
      if (QAction* f = FindIn(a->menu(), id)) return f;
    } else if (!a->isSeparator() && a->property(kIdProperty).toInt() == id) {
      return a;
    }
  }
  return nullptr;
}

}  // namespace

CMenu::CMenu(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

CMenu::~CMenu() {
  // Runs while impl_ still exists. If Qt has already deleted the widget, the pointer is null and
  // nothing is deleted twice.
  if (impl_->ownsWidget && impl_->widget) delete impl_->widget.data();
}

std::unique_ptr<CMenu> CMenu::CreateMenuBar(const std::vector<MenuTemplateItem>& items) {
  auto impl = std::make_unique<Impl>();
  auto* bar = new QMenuBar;
  // Keeps the bar inside the window even on desktops with a global menu bar.
  bar->setNativeMenuBar(false);
  impl->widget = bar;
  impl->ownsWidget = true;
  Fill(bar, items);
  std::unique_ptr<CMenu> menu(new CMenu(std::move(impl)));
  menu->impl_->root = menu.get();
  // The bar also reports items of nested popups here. The captured wrapper outlives the connection
  // because its destructor deletes the bar.
  QObject::connect(bar, &QMenuBar::triggered, [m = menu.get()](QAction* a) {
    // Qt has already flipped a checkable item when this signal arrives, so flipping it again
    // restores the mark: a checked item is unchecked by the click and checked again here.
    if (a->isCheckable()) a->setChecked(!a->isChecked());  // check marks are the owner's to set
    if (m->impl_->owner) m->impl_->owner->SendCommand(a->property(kIdProperty).toInt());
  });
  return menu;
}

std::unique_ptr<CMenu> CMenu::CreatePopupMenu(const std::vector<MenuTemplateItem>& items) {
  auto impl = std::make_unique<Impl>();
  auto* popup = new QMenu;
  impl->widget = popup;
  impl->ownsWidget = true;
  Fill(popup, items);
  std::unique_ptr<CMenu> menu(new CMenu(std::move(impl)));
  menu->impl_->root = menu.get();
  return menu;
}

// Only popups already in the bar get connected, so fill the bar before the call. For a popup menu
// just the owner is recorded.
void CMenu::SetOwner(CWnd* owner) {
  impl_->owner = owner;
  auto* bar = qobject_cast<QMenuBar*>(impl_->widget.data());
  if (!bar) return;
  // Tell the owner when a popup of the bar opens.
  const auto actions = bar->actions();
  for (int i = 0; i < actions.size(); ++i) {
    QMenu* popup = actions[i]->menu();
    if (!popup) continue;
    QObject::connect(popup, &QMenu::aboutToShow, [this, popup, owner] {
      // The position is looked up at opening time because DeleteMenu shifts entries: after
      // position 0 is deleted, the popup that was at 2 reports 1.
      const auto now = qobject_cast<QMenuBar*>(impl_->widget.data())->actions();
      int index = -1;
      for (int k = 0; k < now.size(); ++k)
        if (now[k]->menu() == popup) index = k;
      if (index >= 0 && owner) owner->OnInitMenuPopup(GetSubMenu(index), index);
    });
  }
}

QWidget* CMenu::GetQtWidget() const {
  return impl_->widget.data();
}

// Gives 0 once the widget is gone, which makes the range checks of the position methods fail
// before they touch a null widget.
int CMenu::GetMenuItemCount() const {
  return impl_->widget ? static_cast<int>(impl_->widget->actions().size()) : 0;
}

int CMenu::GetMenuItemID(int position) const {
  if (position < 0 || position >= GetMenuItemCount()) return 0;
  QAction* a = impl_->widget->actions()[position];
  if (a->menu()) return -1;
  if (a->isSeparator()) return 0;
  return a->property(kIdProperty).toInt();
}

std::string CMenu::GetMenuString(int position) const {
  if (position < 0 || position >= GetMenuItemCount()) return {};
  return impl_->widget->actions()[position]->text().toStdString();
}

CMenu* CMenu::GetSubMenu(int position) {
  if (position < 0 || position >= GetMenuItemCount()) return nullptr;
  QMenu* m = impl_->widget->actions()[position]->menu();
  if (!m) return nullptr;
  // The first request creates an empty slot that is filled below; later requests return the same
  // wrapper.
  auto& sub = impl_->submenus[m];
  if (!sub) {
    auto impl = std::make_unique<Impl>();
    impl->widget = m;
    impl->owner = impl_->owner;
    impl->root = impl_->root;
    impl->indexInBar = position;
    sub.reset(new CMenu(std::move(impl)));
  }
  return sub.get();
}

bool CMenu::DeleteMenu(int position) {
  if (position < 0 || position >= GetMenuItemCount()) return false;
  QAction* a = impl_->widget->actions()[position];
  impl_->widget->removeAction(a);
  if (QMenu* m = a->menu()) {
    // Pointers that GetSubMenu returned for this popup are invalid from here on.
    impl_->submenus.erase(m);
    // Deletion waits for the event loop, since Qt may still be using the popup or action further
    // up the call stack.
    m->deleteLater();
  }
  a->deleteLater();
  return true;
}

void CMenu::AppendMenu(int id, std::string_view text) {
  if (impl_->widget) NewItem(impl_->widget, id, text);
}

void CMenu::AppendSeparator() {
  if (!impl_->widget) return;
  auto* sep = new QAction(impl_->widget);
  sep->setSeparator(true);
  impl_->widget->addAction(sep);
}

CMenu* CMenu::AppendPopup(std::string_view text) {
  if (!impl_->widget) return nullptr;
  NewPopup(impl_->widget, text);
  // The new popup was added last, hence the position count - 1.
  return GetSubMenu(GetMenuItemCount() - 1);
}

QAction* CMenu::FindAction(int id) const {
  return FindIn(impl_->widget, id);
}

bool CMenu::EnableMenuItem(int id, bool enable) {
  QAction* a = FindAction(id);
  if (!a) return false;
  a->setEnabled(enable);
  return true;
}

bool CMenu::CheckMenuItem(int id, bool check) {
  QAction* a = FindAction(id);
  if (!a) return false;
  // Must come first: Qt ignores setChecked on an action that is not checkable.
  a->setCheckable(true);
  a->setChecked(check);
  return true;
}

bool CMenu::IsMenuItemEnabled(int id) const {
  QAction* a = FindAction(id);
  return a && a->isEnabled();
}
bool CMenu::IsMenuItemChecked(int id) const {
  QAction* a = FindAction(id);
  return a && a->isChecked();
}
bool CMenu::HasMenuItem(int id) const {
  return FindAction(id) != nullptr;
}
std::string CMenu::GetMenuStringById(int id) const {
  QAction* a = FindAction(id);
  return a ? a->text().toStdString() : std::string();
}

bool CMenu::SetMenuStringById(int id, std::string_view text) {
  QAction* a = FindAction(id);
  if (!a) return false;
  a->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  return true;
}

void CMenu::TrackPopupMenu(Point screen, CWnd* owner) {
  auto* m = qobject_cast<QMenu*>(impl_->widget.data());
  if (!m) return;
  // Blocks until the menu closes; null means it was dismissed, and then no command is sent.
  QAction* chosen = m->exec(QPoint(screen.x, screen.y));
  if (chosen && chosen->isCheckable()) chosen->setChecked(!chosen->isChecked());
  if (chosen && owner) owner->SendCommand(chosen->property(kIdProperty).toInt());
}

}  // namespace platform::ui
