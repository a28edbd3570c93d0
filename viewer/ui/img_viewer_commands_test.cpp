// The viewer's display switches and the commands that act on the shown frame.

#include <gtest/gtest.h>

#include <QImage>

#include "imagemodel/img_frame.h"
#include "photometry/magnitude_zero_point.h"
#include "platform/ui/choosers.h"
#include "platform/ui/menu.h"
#include "viewer/ui/img_viewer_test_fixture.h"

namespace {

using varnu::test::Viewer;

// The loop compares each switch with its value before the command, so it holds for either starting
// state. One command must change three things together: the dialog's settings, the stored settings
// and the menu check.
TEST(ImgViewerCommandsUiTest, SwitchesFlipTheStoredSettingsAndTheirChecks) {
  Viewer v;
  CImgViewerDlg& d = *v.dlg;
  struct Case {
    int command;
    std::uint8_t ImgViewerSettings::*field;
  };
  for (const Case& c :
       {Case{32882, &ImgViewerSettings::catalogStars}, Case{32886, &ImgViewerSettings::inverted},
        Case{33323, &ImgViewerSettings::falseColor}, Case{33356, &ImgViewerSettings::starMask},
        Case{33434, &ImgViewerSettings::cursorInfo},
        Case{33344, &ImgViewerSettings::photometryStars},
        Case{33459, &ImgViewerSettings::activeCompStars}}) {
    // Names the command in a failure message, since the expectations below are shared by all the
    // cases.
    SCOPED_TRACE(c.command);
    const std::uint8_t before = d.settings.*c.field;
    d.SendCommand(c.command);
    EXPECT_EQ(d.settings.*c.field, before ? 0 : 1);
    EXPECT_EQ(v.Stored().*c.field, d.settings.*c.field);
    EXPECT_EQ(d.GetMenu()->IsMenuItemChecked(c.command), d.settings.*c.field != 0);
  }
  // Star mask is on now; false colour turns it off, and the reverse.
  ASSERT_EQ(d.settings.starMask, 1);
  // The list above flips false colour before the star mask, so the mask is the one left on here.
  // Changing that order would break the assertion before this line.
  d.SendCommand(33323);
  EXPECT_EQ(d.settings.falseColor, 1);
  EXPECT_EQ(d.settings.starMask, 0);
  d.SendCommand(33356);
  EXPECT_EQ(d.settings.starMask, 1);
  EXPECT_EQ(d.settings.falseColor, 0);
  // Cursor Info shows the status line.
  EXPECT_EQ(d.GetDlgItem(kCursorStatus)->IsWindowVisible(), d.settings.cursorInfo != 0);
  // A second flip covers the other state, so the status line is seen both shown and hidden.
  d.SendCommand(33434);
  EXPECT_EQ(d.GetDlgItem(kCursorStatus)->IsWindowVisible(), d.settings.cursorInfo != 0);

  const std::uint8_t centroid = d.centroidCrosshairs;
  // The centroid switch is a field of the dialog and not of its settings, so it is checked without
  // Stored().
  d.SendCommand(33024);
  EXPECT_NE(d.centroidCrosshairs, centroid);
  EXPECT_EQ(d.GetMenu()->IsMenuItemChecked(33024), d.centroidCrosshairs != 0);
}

TEST(ImgViewerCommandsUiTest, SavesTheViewAsPngUnderTheChosenName) {
  Viewer v;
  // The chosen name ends in .jpg on purpose of the check below: the image must land in view.png,
  // and no view.jpg may appear.
  const std::filesystem::path chosen = v.set.dir.path() / "view.jpg";
  int asked = 0;
  // The handler is shared state, so the previous one is kept and put back right after the command.
  auto previous = platform::ui::SetChooserHandler([&](const platform::ui::ChooserRequest& r) {
    ++asked;
    EXPECT_EQ(r.kind, platform::ui::ChooserRequest::Kind::SaveFile);
    EXPECT_EQ(r.filter, "PNG images (*.png)|*.png|All Files (*.*)|*.*||");
    return std::optional<std::string>(chosen.string());
  });
  v.dlg->SendCommand(32881);
  platform::ui::SetChooserHandler(previous);
  EXPECT_EQ(asked, 1);
  const QImage saved(QString::fromStdString((v.set.dir.path() / "view.png").string()));
  ASSERT_FALSE(saved.isNull());
  // Both sides are converted to one pixel format, so a difference in how the file stores its
  // pixels does not count as a difference in the picture.
  EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32),
            v.dlg->View().ViewImage().convertToFormat(QImage::Format_RGB32));
  EXPECT_FALSE(std::filesystem::exists(chosen));
}

TEST(ImgViewerCommandsUiTest, ZeroPointFailureShowsTheRoutinesOwnText) {
  Viewer v;  // not plate solved
  MagnitudeZeroPoint unused;
  std::string expected;
  // Calling the routine directly gives the expected text, so the test does not repeat its wording.
  // It must fail here, or there would be no message to compare.
  ASSERT_FALSE(ComputeMagnitudeZeroPoint(*v.dlg->FrameAt(0), v.dlg->FrameAt(0)->owner(), 0, unused,
                                         expected));
  varnu::test::MessageBoxRecorder boxes;
  v.dlg->SendCommand(33433);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, expected);
  EXPECT_EQ(boxes.boxes()[0].caption, "Error");
}

TEST(ImgViewerCommandsUiTest, ExtractedSourcesOpensTheWindowOnceAndKeepsIt) {
  Viewer v;
  v.dlg->SendCommand(33365);
  CStarExtractionDlg* window = v.dlg->StarExtractionWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(v.dlg->GetMenu()->IsMenuItemChecked(33365));
  v.dlg->SendCommand(33365);
  EXPECT_FALSE(v.dlg->GetMenu()->IsMenuItemChecked(33365));
  // The third command must bring back the same object. An equal pointer shows that switching off
  // in between did not replace the window.
  v.dlg->SendCommand(33365);
  EXPECT_EQ(v.dlg->StarExtractionWindow(), window);
}

}  // namespace
