// Every item of the image viewer's menu bar and of its view's context menu: an enabled item
// changes something the user can see (a window, the view, a setting, a question, a file
// chooser, a message), and every item that does nothing is greyed.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "platform/ui/choosers.h"
#include "platform/ui/dialog.h"
#include "platform/ui/menu_ids.h"
#include "resources/resource_tables.h"
#include "tracker/synthetic_fits_set.h"
#include "viewer/display_levels.h"
#include "viewer/ui/viewer_session_fixture.h"

namespace {

constexpr int kSide = 48;

// What a command can change that the user sees.
struct Seen {
  std::set<QWidget*> windows;
  std::size_t boxes = 0, choosers = 0, modals = 0;
  QByteArray view;
  std::string settings;
  std::vector<bool> checks;
  int centreX = 0, centreY = 0, firstIndex = 0, lastIndex = 0, stackSource = 0;
  bool stacks = false, marker1 = false, marker2 = false, stackInfo = false;
  platform::ui::Rect rect;

  bool operator==(const Seen&) const = default;
};

struct Audit : varnu::test::ViewerSession {
  std::size_t choosers = 0, modals = 0;
  platform::ui::ChooserHandler previous;

  Audit()
      : ViewerSession([](const std::string& folder) {
          std::vector<std::uint16_t> pixels(3 * kSide * kSide);
          for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<std::uint16_t>(1000 + (i * 37) % 400);
          // Unsolved: the commands that need an attached ephemeris or a catalog say so.
          return WriteFitsFrames(folder, pixels, {3, kSide, 300.0}, false);
        }) {
    previous = platform::ui::SetChooserHandler([this](const platform::ui::ChooserRequest&) {
      ++choosers;
      return std::optional<std::string>();
    });
  }
  ~Audit() { platform::ui::SetChooserHandler(previous); }

  std::vector<int> MenuIds() const {
    return platform::ui::MenuCommandIds(*resources::FindMenuTemplate(kImgViewerMenu));
  }
  Seen Look() {
    QApplication::processEvents();
    Seen s;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible()) s.windows.insert(w);
    s.boxes = boxes.boxes().size();
    s.choosers = choosers;
    s.modals = modals;
    const QImage& image = viewer->View().ViewImage();
    s.view = QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
    s.settings.assign(reinterpret_cast<const char*>(&viewer->settings), sizeof viewer->settings);
    for (int id : MenuIds()) s.checks.push_back(viewer->GetMenu()->IsMenuItemChecked(id));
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
  // The command run with any modal window it opens answered with Cancel.
  void Run(const std::function<void()>& command) {
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [this] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dlg = dynamic_cast<platform::ui::CDialog*>(platform::ui::CWnd::FromWidget(w));
            dlg && dlg->IsModal()) {
          ++modals;
          dlg->EndDialog(2);
        }
    });
    closer.start(10);
    command();
    QTest::qWait(30);
  }
};

// A state in which the command has something to change.
void Prepare(Audit& a, int id) {
  CImgViewerDlg& v = *a.viewer;
  a.Select(1, 1);
  v.panels.stackInfoValid = 1;
  v.marker2.isSet = 1;
  if (id == kAutomaticLevelsCommand || id == kManualLevelsCommand)
    v.SendCommand(id == kAutomaticLevelsCommand ? kManualLevelsCommand : kAutomaticLevelsCommand);
}

TEST(ImgViewerMenuAuditUiTest, EveryEnabledItemDoesSomethingAndEveryOtherIsGreyed) {
  Audit a;
  ASSERT_NE(a.viewer, nullptr);
  CImgViewerDlg& v = *a.viewer;
  platform::ui::CMenu* menu = v.GetMenu();
  ASSERT_NE(menu, nullptr);
  int enabled = 0;
  for (int id : a.MenuIds()) {
    EXPECT_EQ(menu->IsMenuItemEnabled(id), v.HandlesCommand(id)) << id;
    if (!menu->IsMenuItemEnabled(id)) continue;
    ++enabled;
    Prepare(a, id);
    const Seen before = a.Look();
    a.Run([&] { v.SendCommand(id); });
    EXPECT_FALSE(a.Look() == before) << "menu command " << id << " changed nothing";
  }
  const auto* context = resources::FindMenuTemplate(kViewContextMenuId);
  ASSERT_NE(context, nullptr);
  for (int id : platform::ui::MenuCommandIds(*context)) {
    if (!v.View().HandlesContextCommand(id)) continue;
    ++enabled;
    Prepare(a, id);
    const Seen before = a.Look();
    a.Run([&] { v.View().OnCommand(id, 0); });
    EXPECT_FALSE(a.Look() == before) << "context command " << id << " changed nothing";
  }
  EXPECT_GT(enabled, 40);
}

}  // namespace
