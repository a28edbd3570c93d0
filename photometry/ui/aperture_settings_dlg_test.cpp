// The aperture editor opened from the image viewer's menu: limits, the circle's second radius,
// the sliders, the 300 ms publish and the change made just before closing.

#include "photometry/ui/aperture_settings_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <filesystem>

#include "photometry/aperture_settings_file.h"
#include "shell/main_dialog_measurement.h"
#include "tests/menu_choice.h"
#include "tests/template_checks.h"
#include "tests/window_shot.h"
#include "tracker/eval_star_night.h"
#include "viewer/ui/viewer_session_fixture.h"

namespace {

using namespace varnu::test;

// The dialog keeps its control ids in an unnamed namespace, so they are repeated here and must
// change together with it.
constexpr int kComp = 1466, kSame = 1204, kEllipse = 1647, kLarge = 1867, kClose = 1041;
constexpr int kRadius1 = 1324, kRadius2 = 1327, kRotation = 1328, kDeadZone = 1325;
constexpr int kRadius1Slider = 1105, kRotationSlider = 1109, kDeadZoneSlider = 1106;

// Starts a viewer session on a generated star night and opens the editor through the viewer's
// menu, as a user would.
struct Editor : ViewerSession {
  Editor()
      : ViewerSession([](const std::string& folder) {
          std::filesystem::create_directories(folder + "/ucac4");
          return WriteEvalStarNight(folder, 2, 0.0, folder + "/ucac4");
        }) {
    // Without a viewer dlg stays null, which is why the tests assert it before using it.
    if (!viewer) return;
    ChooseMenuItem(*viewer, "&Photometry", "Modify Aperture Settings");
    dlg = viewer->ApertureSettingsWindow();
  }
  // Typed as a user types: the old text selected and replaced, key by key.
  void Type(int id, const std::string& text) {
    QWidget* edit = dlg->GetDlgItem(id)->GetWidget();
    static_cast<QLineEdit*>(edit)->selectAll();
    QTest::keyClicks(edit, QString::fromStdString(text));
  }
  int SliderPos(int id) {
    return static_cast<platform::ui::CSliderCtrl*>(dlg->GetDlgItem(id))->GetPos();
  }
  // Reads the main window's record, not the editor's copy, so a test can tell a published change
  // from a waiting one.
  ApertureSettings Shared() { return shell::Aperture(program.main); }
  CApertureSettingsDlg* dlg = nullptr;
};

TEST(ApertureSettingsDlgUiTest, TemplateTextsFit) {
  ScopedDataDir data;
  ExpectTemplateTextsFit(CApertureSettingsDlg::kTemplate);
}

TEST(ApertureSettingsDlgUiTest, EditLimitsFollowTheLargeApertureMode) {
  Editor e;
  ASSERT_NE(e.dlg, nullptr);
  EXPECT_EQ(e.dlg->GetWindowText(), "Aperture -- Target");
  // The default settings share the target's aperture and use a circle, so both controls start
  // disabled.
  EXPECT_FALSE(e.dlg->GetDlgItem(kComp)->IsWindowEnabled());
  EXPECT_FALSE(e.dlg->GetDlgItem(kRadius2)->IsWindowEnabled());
  EXPECT_EQ(e.dlg->GetDlgItemText(kRadius1), "4.000000");
  // The "4" is accepted as it is; the "5" makes 45, which is over 30, and the clamped text is
  // written without decimals.
  e.Type(kRadius1, "45");
  EXPECT_EQ(e.dlg->GetDlgItemText(kRadius1), "30");
  EXPECT_EQ(e.dlg->EditedShape().semiAxisA, 30.0);
  EXPECT_EQ(e.dlg->EditedShape().semiAxisB, 30.0) << "a circle's second radius follows";
  EXPECT_EQ(e.dlg->GetDlgItemText(kRadius2), "30");
  EXPECT_EQ(e.SliderPos(kRadius1Slider), 300);

  e.dlg->SendCommand(kLarge);
  // The limit is now 300, so the same keys pass unchanged.
  e.Type(kRadius1, "45");
  EXPECT_EQ(e.dlg->EditedShape().semiAxisA, 45.0);
  EXPECT_EQ(e.SliderPos(kRadius1Slider), 450);
  e.dlg->SendCommand(kLarge);  // off again: the value is clamped to the smaller limit
  EXPECT_EQ(e.dlg->EditedShape().semiAxisA, 30.0);
  EXPECT_EQ(e.dlg->GetDlgItemText(kRadius1), "30.000000");

  e.Type(kDeadZone, "-3");
  EXPECT_EQ(e.dlg->EditedShape().annulusGap, -3.0) << "a negative dead zone stays";
  // The computed position is -30; the slider stops at 0 and leaves the field alone.
  EXPECT_EQ(e.SliderPos(kDeadZoneSlider), 0);
  EXPECT_TRUE(SaveWindowShot(*e.dlg->GetWidget(), "aperture_settings"));
}

TEST(ApertureSettingsDlgUiTest, SlidersSetTheValuesAndARotationOf300IsPublishedAsMinus60) {
  Editor e;
  ASSERT_NE(e.dlg, nullptr);
  // Chosen first, because a circle disables the rotation edit and ties the second radius to the
  // first.
  e.dlg->SendCommand(kEllipse);
  EXPECT_TRUE(e.dlg->GetDlgItem(kRotation)->IsWindowEnabled());
  // One arrow key moves the slider by one position, from 40 to 41, which is a tenth in the value.
  QTest::keyClick(e.dlg->GetDlgItem(kRadius1Slider)->GetWidget(), Qt::Key_Right);
  EXPECT_DOUBLE_EQ(e.dlg->EditedShape().semiAxisA, 4.1);
  EXPECT_DOUBLE_EQ(e.dlg->EditedShape().semiAxisB, 4.0) << "an ellipse keeps its second radius";
  EXPECT_EQ(e.dlg->GetDlgItemText(kRadius1), "4.100000");
  e.Type(kRotation, "300");
  EXPECT_EQ(e.SliderPos(kRotationSlider), 1800) << "the slider stops at +90";
  // The publish comes from a timer, so the test runs the event loop until the flag clears, for at
  // most 10 seconds.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !e.dlg->PublishPending(); }, 10000));
  const ApertureSettings shared = e.Shared();
  EXPECT_DOUBLE_EQ(shared.members[0].rotation, -60.0);
  EXPECT_EQ(shared.members[0].shape, kEllipticalAperture);
  // Loaded from the settings file, to show that a publish reaches it as well as the shared record.
  ApertureSettings stored;
  ASSERT_TRUE(LoadApertureSettings(stored));
  EXPECT_DOUBLE_EQ(stored.members[0].rotation, -60.0);
  EXPECT_DOUBLE_EQ(stored.members[0].semiAxisA, 4.1);
}

TEST(ApertureSettingsDlgUiTest, AnEditJustBeforeClosingIsPublished) {
  Editor e;
  ASSERT_NE(e.dlg, nullptr);
  e.Type(kRadius1, "7");
  EXPECT_TRUE(e.dlg->PublishPending());
  // The change still waits for the timer: the editor has 7 while the shared record has 4.
  EXPECT_EQ(e.Shared().members[0].semiAxisA, 4.0);
  PressButton(*e.dlg, "Close");
  EXPECT_EQ(e.Shared().members[0].semiAxisA, 7.0);
  ApertureSettings stored;
  ASSERT_TRUE(LoadApertureSettings(stored));
  EXPECT_EQ(stored.members[0].semiAxisA, 7.0);
  // After closing, the viewer no longer reports an editor window.
  EXPECT_EQ(e.viewer->ApertureSettingsWindow(), nullptr);
}

TEST(ApertureSettingsDlgUiTest,
     CompStarMemberOnlyWithoutTheSameApertureAndSwitchingDoesNotPublish) {
  Editor e;
  ASSERT_NE(e.dlg, nullptr);
  e.dlg->SendCommand(kSame);
  // The publish caused by the checkbox must be over first. Otherwise the pending check after the
  // switch to the comparison star could not show that switching alone starts none.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !e.dlg->PublishPending(); }, 10000));
  EXPECT_FALSE(e.Shared().comparisonUsesTarget);
  EXPECT_TRUE(e.dlg->GetDlgItem(kComp)->IsWindowEnabled());
  e.dlg->SendCommand(kComp);
  EXPECT_EQ(e.dlg->GetWindowText(), "Aperture -- Comp Star");
  EXPECT_FALSE(e.dlg->PublishPending());
  e.Type(kRadius1, "6");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !e.dlg->PublishPending(); }, 10000));
  EXPECT_EQ(e.Shared().members[1].semiAxisA, 6.0);
  // The edit went to the comparison star only, so the target keeps 4.
  EXPECT_EQ(e.Shared().members[0].semiAxisA, 4.0);
  EXPECT_EQ(e.Shared().Member(1).semiAxisA, 6.0);
  // Defaults turns sharing on again, which takes the editor back from the comparison star to the
  // target and disables its radio button.
  PressButton(*e.dlg, "Defaults");
  EXPECT_EQ(e.dlg->GetWindowText(), "Aperture -- Target");
  EXPECT_FALSE(e.dlg->GetDlgItem(kComp)->IsWindowEnabled());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !e.dlg->PublishPending(); }, 10000));
  EXPECT_EQ(e.Shared().Member(1).semiAxisA, 4.0);
}

}  // namespace
