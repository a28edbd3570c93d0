// Every item of the main window's menu bar, the image viewer's menu bar and the view's context
// menu: an item that a handler takes is enabled, an enabled item changes something the user can
// see (a window, a box, a chooser, a modal window, a check mark, the view or a setting), and a
// greyed item is taken by no handler.

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "photometry/ui/aperture_settings_dlg.h"
#include "platform/ui/choosers.h"
#include "platform/ui/dialog.h"
#include "platform/ui/menu_ids.h"
#include "platform/ui/shell_open.h"
#include "resources/resource_tables.h"
#include "shell/ui/test_program.h"
#include "tests/test_support.h"
#include "tracker/synthetic_fits_set.h"
#include "viewer/display_levels.h"
#include "viewer/ui/img_view_ctrl.h"
#include "viewer/ui/viewer_session_fixture.h"

namespace {

constexpr int kSide = 48;
constexpr int kMainMenu = 129;
constexpr int kExit = 32771;
constexpr int kChangeLimitMs = 20000;

// What every command can show, whatever window it belongs to.
struct Shown {
  std::set<QWidget*> windows;
  std::size_t boxes = 0, choosers = 0, modals = 0, opened = 0;

  bool operator==(const Shown&) const = default;
};

// Answers choosers with Cancel, ends modal windows with Cancel and counts both, with the files
// handed to the desktop.
class Answerer {
 public:
  Answerer() {
    previousChooser_ = platform::ui::SetChooserHandler([this](const platform::ui::ChooserRequest&) {
      ++choosers_;
      return std::optional<std::string>();
    });
    previousOpen_ = platform::ui::SetShellOpenHandler([this](const std::string&) {
      ++opened_;
      return true;
    });
  }
  ~Answerer() {
    platform::ui::SetChooserHandler(std::move(previousChooser_));
    platform::ui::SetShellOpenHandler(std::move(previousOpen_));
  }

  Shown Look(const varnu::test::MessageBoxRecorder& boxes) const {
    QApplication::processEvents();
    Shown s;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible()) s.windows.insert(w);
    s.boxes = boxes.boxes().size();
    s.choosers = choosers_;
    s.modals = modals_;
    s.opened = opened_;
    return s;
  }

  // The command, with every modal window it opens answered with Cancel; then until changed()
  // says the command showed something, or the limit.
  bool Run(const std::function<void()>& command, const std::function<bool()>& changed) {
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [this] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dlg = dynamic_cast<platform::ui::CDialog*>(platform::ui::CWnd::FromWidget(w));
            dlg && dlg->IsModal()) {
          ++modals_;
          dlg->EndDialog(2);
        }
    });
    closer.start(10);
    command();
    return QTest::qWaitFor(changed, kChangeLimitMs);
  }

 private:
  std::size_t choosers_ = 0, modals_ = 0, opened_ = 0;
  platform::ui::ChooserHandler previousChooser_;
  platform::ui::ShellOpenHandler previousOpen_;
};

std::vector<int> MenuIds(int menu) {
  const auto* items = resources::FindMenuTemplate(menu);
  EXPECT_NE(items, nullptr) << menu;
  return items ? platform::ui::MenuCommandIds(*items) : std::vector<int>{};
}

// The choices of one setting: choosing the one in force changes nothing, so another is chosen
// first.
const std::vector<std::vector<int>> kMainRadioGroups = {
    {33514, 33515, 33516},                       // navigation bar size
    {33526, 33525},                              // navigation bar hidden, visible
    {33580, 33584, 33585, 33583, 33581},         // colours
    {33758, 33752, 33753, 33757, 33754, 33756},  // text-box font size
    {33760, 33761, 33762, 33763, 33764, 33765},  // list font height
};

void PrepareMainCommand(CSkyloomWnd& window, int id) {
  for (const std::vector<int>& group : kMainRadioGroups) {
    if (std::find(group.begin(), group.end(), id) == group.end()) continue;
    if (!window.GetMenu()->IsMenuItemChecked(id)) return;
    window.SendCommand(id == group.front() ? group.back() : group.front());
  }
}

void WalkMainMenu() {
  varnu::test::ScopedDataDir data;
  varnu::test::WriteUnreachableServiceHosts(data.path());
  varnu::test::MessageBoxRecorder boxes;
  Answerer answerer;
  Program p;
  platform::ui::CMenu* menu = p.window.GetMenu();
  ASSERT_NE(menu, nullptr);
  const std::vector<int> ids = MenuIds(kMainMenu);
  auto look = [&] {
    std::pair<Shown, std::vector<bool>> seen{answerer.Look(boxes), {}};
    for (int id : ids) seen.second.push_back(menu->IsMenuItemChecked(id));
    return seen;
  };
  int enabled = 0;
  for (int id : ids) {
    if (id == kExit) continue;
    if (!menu->IsMenuItemEnabled(id)) {
      EXPECT_FALSE(p.window.OnCommand(id, 0))
          << "greyed main-menu command " << id << " has a handler";
      continue;
    }
    ++enabled;
    PrepareMainCommand(p.window, id);
    const auto before = look();
    EXPECT_TRUE(answerer.Run([&] { p.window.SendCommand(id); }, [&] { return look() != before; }))
        << "main-menu command " << id << " changed nothing";
  }
  EXPECT_GT(enabled, 60);
  ASSERT_TRUE(menu->IsMenuItemEnabled(kExit));
  p.window.SendCommand(kExit);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !p.window.IsWindowVisible(); }, kChangeLimitMs));
}

// What a viewer command can change that the user sees.
struct ViewerSeen {
  Shown shown;
  QByteArray view;
  std::string settings;
  std::vector<bool> checks;
  int centreX = 0, centreY = 0, firstIndex = 0, lastIndex = 0, stackSource = 0;
  bool stacks = false, marker1 = false, marker2 = false, stackInfo = false;
  platform::ui::Rect rect;

  bool operator==(const ViewerSeen&) const = default;
};

struct ViewerAudit : varnu::test::ViewerSession {
  Answerer answerer;

  ViewerAudit()
      : ViewerSession([](const std::string& folder) {
          std::vector<std::uint16_t> pixels(3 * kSide * kSide);
          for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<std::uint16_t>(1000 + (i * 37) % 400);
          // Unsolved: the commands that need an attached ephemeris or a catalog say so.
          return WriteFitsFrames(folder, pixels, {3, kSide, 300.0}, false);
        }) {}

  ViewerSeen Look() const {
    ViewerSeen s;
    s.shown = answerer.Look(boxes);
    const QImage& image = viewer->View().ViewImage();
    s.view = QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
    s.settings.assign(reinterpret_cast<const char*>(&viewer->settings), sizeof viewer->settings);
    for (int id : MenuIds(kImgViewerMenu))
      s.checks.push_back(viewer->GetMenu()->IsMenuItemChecked(id));
    s.centreX = viewer->centreX;
    s.centreY = viewer->centreY;
    s.firstIndex = viewer->firstIndex;
    s.lastIndex = viewer->lastIndex;
    s.stackSource = viewer->stackSource;
    s.stacks = viewer->layers.hasStacks;
    s.marker1 = viewer->marker1.isSet != 0;
    s.marker2 = viewer->marker2.isSet != 0;
    s.stackInfo = viewer->panels.stackInfoValid != 0;
    s.rect = viewer->GetWindowRect();
    return s;
  }

  // A state in which the command has something to change.
  void Prepare(int id) {
    CImgViewerDlg& v = *viewer;
    Select(1, 1);
    v.panels.stackInfoValid = 1;
    v.marker2.isSet = 1;
    if (id == kAutomaticLevelsCommand || id == kManualLevelsCommand)
      v.SendCommand(id == kAutomaticLevelsCommand ? kManualLevelsCommand : kAutomaticLevelsCommand);
  }

  // Right-clicks the view's centre: the enabled state of every item of the menu that opens, by
  // command; chosen is clicked when it is there and enabled.
  std::map<int, bool> ViewMenu(std::optional<int> chosen = std::nullopt) {
    QWidget* view = viewer->View().GetWidget();
    std::map<int, bool> offered;
    QTimer::singleShot(0, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      QAction* click = nullptr;
      for (QAction* a : menu->actions()) {
        if (a->isSeparator()) continue;
        const int id = a->property("varnu_menu_id").toInt();
        offered[id] = a->isEnabled();
        if (chosen && id == *chosen && a->isEnabled()) click = a;
      }
      if (click)
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(click).center());
      else
        menu->close();
    });
    const QPoint at(viewer->View().ViewWidth() / 2, viewer->View().ViewWidth() / 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->mapToGlobal(at));
    QApplication::sendEvent(view, &event);
    return offered;
  }

  bool RunUntilChanged(const std::function<void()>& command) {
    const ViewerSeen before = Look();
    return answerer.Run(command, [&] { return !(Look() == before); });
  }
};

void WalkViewerMenus() {
  ViewerAudit a;
  varnu::test::WriteUnreachableServiceHosts(a.data.path());
  ASSERT_NE(a.viewer, nullptr);
  CImgViewerDlg& v = *a.viewer;
  platform::ui::CMenu* menu = v.GetMenu();
  ASSERT_NE(menu, nullptr);
  int enabled = 0;
  for (int id : MenuIds(kImgViewerMenu)) {
    if (!menu->IsMenuItemEnabled(id)) {
      EXPECT_FALSE(v.OnCommand(id, 0)) << "greyed viewer command " << id << " has a handler";
      continue;
    }
    ++enabled;
    a.Prepare(id);
    EXPECT_TRUE(a.RunUntilChanged([&] { v.SendCommand(id); }))
        << "viewer command " << id << " changed nothing";
  }
  // The aperture editor draws its rings about the view's centre, over a marker of the same
  // radius made there; the user closes it first, from its title bar.
  ASSERT_NE(v.ApertureSettingsWindow(), nullptr);
  v.ApertureSettingsWindow()->GetWidget()->close();
  ASSERT_TRUE(QTest::qWaitFor([&] { return v.ApertureSettingsWindow() == nullptr; }));
  const std::map<int, bool> offered = a.ViewMenu();
  ASSERT_EQ(offered.size(), MenuIds(kViewContextMenuId).size());
  for (const auto& [id, on] : offered) {
    if (!on) {
      EXPECT_FALSE(v.View().OnCommand(id, 0))
          << "greyed context command " << id << " has a handler";
      continue;
    }
    ++enabled;
    a.Prepare(id);
    EXPECT_TRUE(a.RunUntilChanged([&] { a.ViewMenu(id); }))
        << "context command " << id << " changed nothing";
  }
  EXPECT_GT(enabled, 40);
}

TEST(MenuHandledCommandUiTest, EveryHandledCommandIsEnabledAndEveryEnabledItemDoesSomething) {
  WalkMainMenu();
  WalkViewerMenus();
}

}  // namespace
