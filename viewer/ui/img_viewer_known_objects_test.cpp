// The viewer's known objects: the checks of "Load Known Objects...", the end of the database
// load, and the open Known Objects window's objects drawn on the view.

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include "orbits/known_object_settings.h"
#include "orbits/mpcorb.h"
#include "orbits/ui/known_objects_test_fixture.h"
#include "viewer/ui/img_viewer_dlg.h"

namespace {

using varnu::test::KnownWindow;
using varnu::test::Object;

constexpr int kLoadKnownObjects = 32828;

void SaveDefaultSettings() {
  KnownObjectSettings known;
  SetDefaultKnownObjectSettings(known);
  known.precisePositions = 0;
  ASSERT_TRUE(SaveKnownObjectSettings(known));
}

// Pixels in the colour of the known-object marks.
int MarkPixels(const QImage& view) {
  int count = 0;
  const QImage image = view.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == 0xC80000) ++count;
  return count;
}

TEST(ImgViewerKnownObjectsUiTest, LoadChecksSettingsAndPlateSolutionFirst) {
  const struct {
    bool settings, solved;
    const char* box;
  } cases[] = {
      {false, true, "Please configure settings\r\nMain Menu->Settings->Known Objects"},
      {true, false, "The first image must be plate solved"},
      {true, true, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.settings);
    KnownWindow w;
    if (c.settings) SaveDefaultSettings();
    w.p.main.runFrames[0]->SetPlateSolutionValid(c.solved);
    MPCORB& database = w.p.main.Mpcorb();
    database.orbits().emplace_back();  // held: no load needed
    CImgViewerDlg* viewer = w.p.window.OpenImageViewer();
    ASSERT_NE(viewer, nullptr);
    viewer->SendCommand(kLoadKnownObjects);
    database.WaitForPositions();
    if (c.box) {
      ASSERT_EQ(w.boxes.boxes().size(), 1u);
      EXPECT_EQ(w.boxes.boxes()[0].text, c.box);
      EXPECT_EQ(w.boxes.boxes()[0].caption, "Error");
      EXPECT_EQ(w.p.window.KnownObjects(), nullptr);
    } else {
      EXPECT_TRUE(w.boxes.boxes().empty());
      EXPECT_EQ(database.notifyWindow(), viewer->GetSafeHwnd());
      ASSERT_NE(w.p.window.KnownObjects(), nullptr);
      EXPECT_TRUE(w.p.window.KnownObjects()->IsWindowVisible());
    }
    database.orbits().clear();
  }
}

TEST(ImgViewerKnownObjectsUiTest, EndOfTheDatabaseLoad) {
  const struct {
    platform::LPARAM result;
    const char* box;
    const char* caption;
  } cases[] = {
      {kLoadFailed, "MPCORB file cannot be read\r\nVerify correct path in Settings->MPCORB",
       "Error"},
      {kLoadCancelled, "Load process aborted by user", "Info"},
      {kLoadFinished, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    KnownWindow w;
    SaveDefaultSettings();
    CImgViewerDlg* viewer = w.p.window.OpenImageViewer();
    ASSERT_NE(viewer, nullptr);
    platform::SendMessage(viewer->GetSafeHwnd(),
                          platform::MakeMessage(MSG_VIEWER_KNOWN_OBJECTS, 0, c.result));
    w.p.main.Mpcorb().WaitForPositions();
    if (c.box) {
      ASSERT_EQ(w.boxes.boxes().size(), 1u);
      EXPECT_EQ(w.boxes.boxes()[0].text, c.box);
      EXPECT_EQ(w.boxes.boxes()[0].caption, c.caption);
    }
    EXPECT_EQ(w.p.window.KnownObjects() != nullptr, c.box == nullptr);
  }
}

// The viewer and the Known Objects window, whose own computation has ended.
std::pair<CImgViewerDlg*, CKnownObjectsDlg*> OpenViewerAndList(KnownWindow& w) {
  SaveDefaultSettings();
  CImgViewerDlg* viewer = w.p.window.OpenImageViewer();
  CKnownObjectsDlg* known = viewer ? w.p.window.OpenKnownObjects() : nullptr;
  if (known) w.p.main.Mpcorb().WaitForPositions();
  return {viewer, known};
}

TEST(ImgViewerKnownObjectsUiTest, OverlayDrawsTheListedObjectsButNotToggledOnes) {
  KnownWindow w;
  const auto [viewer, known] = OpenViewerAndList(w);
  ASSERT_NE(viewer, nullptr);
  ASSERT_NE(known, nullptr);
  KnownWindow::Deliver(*known, {Object("Moving", 0, 0, 90)});
  ASSERT_EQ(known->List().GetItemCount(), 1);
  viewer->Redraw();
  EXPECT_GT(MarkPixels(viewer->View().ViewImage()), 0);

  known->List().SetItemState(0, platform::ui::LVIS_SELECTED, platform::ui::LVIS_SELECTED);
  known->ToggleSelected();
  viewer->Redraw();
  EXPECT_EQ(MarkPixels(viewer->View().ViewImage()), 0);
  known->ResetToggle();
  viewer->Redraw();
  EXPECT_GT(MarkPixels(viewer->View().ViewImage()), 0);

  known->SendCommand(34500);  // Overlay off
  viewer->Redraw();
  EXPECT_EQ(MarkPixels(viewer->View().ViewImage()), 0);
}

TEST(ImgViewerKnownObjectsUiTest, SelectingARowCentresTheViewerOnTheObject) {
  KnownWindow w;
  const auto [viewer, known] = OpenViewerAndList(w);
  ASSERT_NE(viewer, nullptr);
  ASSERT_NE(known, nullptr);
  OrbitExchangeRecord still = Object("Still", 10, -10, 45);
  still.speed = 0.0;  // where it stands on every frame
  KnownWindow::Deliver(*known, {Object("Other", 0, 0, 90), still});
  ASSERT_NE(viewer->centreX, 41);
  known->List().SelectRow(1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return viewer->centreX == 41; }, 60000));
  EXPECT_EQ(viewer->centreY, 21);
}

}  // namespace
