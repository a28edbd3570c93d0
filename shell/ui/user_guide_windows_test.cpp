// The windows the user guide names, opened from the main window's menus as a user opens them on
// the sample night: each menu item the guide names is there and not greyed, and each window
// comes up under the caption the guide gives it; then the photometry road from a verified
// track's observations to its period search. Their pictures go to screenshots/guide_*.png,
// which scripts/make_guide_screenshots copies into docs/images/.

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <string>

#include "astrometry/star_catalog_settings.h"
#include "foundation/ui/progress_main_dlg.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "lightcurves/ui/lightcurve_dlg.h"
#include "photometry/ui/comp_star_finder_dlg.h"
#include "photometry/ui/comp_stars_active_dlg.h"
#include "photometry/ui/photometry_dlg.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "reports/ui/label_ades_dlg.h"
#include "reports/ui/obs_list_ades_dlg.h"
#include "review/ui/track_navigator_dlg.h"
#include "review/ui/verify_track_dlg.h"
#include "shell/ui/test_program.h"
#include "tests/menu_choice.h"
#include "tests/modal_answer.h"
#include "tests/solved_sample_night.h"
#include "tests/test_paths.h"
#include "tests/test_support.h"
#include "tests/window_shot.h"
#include "tools/sample_night/sample_night.h"
#include "tracker/adaptive_tracker_config.h"
#include "viewer/ui/img_viewer_dlg.h"

namespace {

namespace fs = std::filesystem;
using platform::ui::CDialog;
using platform::ui::CWnd;

struct GuideWindow {
  const char* popup;
  const char* item;
  const char* caption;
  const char* shot;
};

constexpr int kCopyToNewSet = 33079;

constexpr GuideWindow kWindows[] = {
    {"&Settings", "&Observatory\tF7", "Observatory Configuration", "observatory"},
    {"&Settings", "Report Parameters", "Configure Report Parameters", "report_parameters"},
    {"&Settings", "&Star Catalog", "Star Catalog Settings", "star_catalog"},
    {"&Settings", "Image Directories", "Image Directory Settings", "image_directories"},
    {"&Settings", "&GPU Acceleration", "GPU Acceleration", "gpu_acceleration"},
    {"&Action", "Calibrate Images", "Image Calibration", "calibration"},
    {"&Action", "Express Mode\tF4", "Express Mode", "express_mode"},
    {"&Action", "Plate Solve Images", "Plate Solve Images", "plate_solve"},
    {"&Settings", "&Tracker", "Tracker Settings", "tracker_settings"},
    {"&Settings", "&Known Objects", "Known Object Database", "known_object_database"},
    {"&Settings", "&Auto Run", "Automatic Runtime Settings", "auto_run"},
    {"&Action", "&Batch Mode\tF5", "Batch Processing", "batch_mode"},
    {"&File", "Monitor Queue", "Monitor Queue", "monitor_queue"},
    {"&File", "Dataset Navigator", "Dataset Navigator", "dataset_navigator"},
    {"&Tools", "View MPC Reports", "Submitted MPC Reports", "submitted_reports"},
    {"Sate&llites", "TLE Propagator", "TLE Propagator", "tle_propagator"},
    {"Sate&llites", "Observations", "IOD Report", "iod_report"},
    {"Sate&llites", "Satellite Lookup", "Satellite Lookup", "satellite_lookup"},
    {"&File", "Photometry Analysis", "Photometry Sets", "photometry_sets"},
    {"&Tools", "Apply Transforms", "Apply Transform Coefficients", "apply_transforms"},
    {"&Plugins", "Plugin Manager...", "Plugin Manager", "plugin_manager"},
};

// The photometry windows of the image viewer's Photometry menu, with a verified track's frames
// in the viewer.
constexpr GuideWindow kViewerWindows[] = {
    {"&Photometry", "Modify Aperture Settings", "Aperture -- Target", "aperture_settings"},
    {"&Photometry", "Find Comp Stars", "Comp Star Finder", "comp_star_finder"},
    {"&Photometry", "Open Active Comp Stars", "Active Comparison Stars", "active_comp_stars"},
    {"&Photometry", "Standard Fields...", "Standard Fields", "standard_fields"},
    {"&Photometry", "Comet Photometry", "Comet Photometry", "comet_photometry"},
};

// The guide's Markdown with its line breaks as blanks, so that a name wrapped in the text is
// still found.
std::string GuideText() {
  std::ifstream in(fs::path(varnu::test::SourceDir()) / "docs" / "user_guide.md");
  const std::string text(std::istreambuf_iterator<char>(in), {});
  return std::regex_replace(text, std::regex("\\s+"), " ");
}

// A menu item as the guide writes it: without its mnemonic and accelerator.
std::string Quoted(std::string text) {
  text = text.substr(0, text.find('\t'));
  std::erase(text, '&');
  return '"' + text + '"';
}

void Shoot(QWidget& window, const std::string& name) {
  EXPECT_TRUE(varnu::test::SaveWindowShot(window, "guide_" + name)) << name;
}

// The part of the screen that the program's windows cover, as they lie on it.
void ShootScreen(const std::string& name) {
  QApplication::processEvents();
  QRect covered;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) covered |= w->frameGeometry();
  const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
  if (screen.isNull() || covered.isEmpty()) return;  // a platform without a screen to grab
  QLabel shown;
  shown.setPixmap(screen.copy(covered & screen.rect()));
  shown.resize(shown.pixmap().size());
  Shoot(shown, name);
}

QWidget* VisibleWindowCaptioned(const std::string& caption) {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    const CWnd* wnd = CWnd::FromWidget(w);
    if (wnd && w->isVisible() && wnd->GetWindowText() == caption) return w;
  }
  return nullptr;
}

// The window a menu item opens: a modal one is pictured while it waits and then cancelled, a
// modeless one once it is up. The caption it showed, or nothing when none came up.
std::optional<std::string> OpenAndShoot(CWnd& main, const GuideWindow& w) {
  std::optional<std::string> caption;
  const QObject scope;
  std::function<void(int)> watch = [&](int tries) {
    QTimer::singleShot(0, &scope, [&, tries] {
      for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* dlg = dynamic_cast<CDialog*>(CWnd::FromWidget(top));
        if (!dlg || !dlg->IsModal() || !top->isVisible()) continue;
        caption = dlg->GetWindowText();
        Shoot(*top, w.shot);
        dlg->EndDialog(platform::ui::IDCANCEL);
        return;
      }
      if (tries > 0) watch(tries - 1);
    });
  };
  watch(50);
  varnu::test::ChooseMenuItem(main, w.popup, w.item);
  QApplication::processEvents();
  if (caption) return caption;
  QWidget* window = nullptr;
  if (!QTest::qWaitFor([&] { return (window = VisibleWindowCaptioned(w.caption)) != nullptr; },
                       10000))
    return std::nullopt;
  Shoot(*window, w.shot);
  return w.caption;
}

}  // namespace

TEST(UserGuideScenarioUiTest, TheWindowsTheGuideNamesOpenFromTheirMenusUnderTheirCaptions) {
  if (!fs::exists(kTycho2IndexFile)) GTEST_SKIP() << "needs the Tycho-2 index files";
  varnu::test::SolvedSampleNight s;
  ASSERT_TRUE(s.night) << s.error;
  ASSERT_TRUE(s.error.empty()) << s.error;
  const std::string guide = GuideText();
  ASSERT_FALSE(guide.empty());
  // The repository's example plug-in, installed before the start, for the Plugin Manager.
  fs::create_directories(s.data.path() / "plugins");
  fs::copy(fs::path(varnu::test::SourceDir()) / "plugins" / "example",
           s.data.path() / "plugins" / "image_count", fs::copy_options::recursive);
  Program p;
  CImageManagerDlg* manager = p.window.ImageManager();
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(manager->AddFiles(p.window.GetSafeHwnd(), 0, s.night->frames, true));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return manager->entries().size() == s.night->frames.size() && !manager->IsAdding(); },
      60000));
  ShootScreen("main_window");

  for (const GuideWindow& w : kWindows) {
    SCOPED_TRACE(w.caption);
    EXPECT_NE(guide.find(Quoted(w.item)), std::string::npos) << Quoted(w.item);
    EXPECT_NE(guide.find(Quoted(w.caption)), std::string::npos) << Quoted(w.caption);
    EXPECT_EQ(OpenAndShoot(p.window, w), std::string(w.caption));
  }

  // The tracker on the night, with the stored choices of its two windows, once the catalog
  // that came with the set has loaded.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !p.main.IsBusy(); }, 60000));
  p.main.interactive = false;
  varnu::test::ChooseMenuItem(p.window, "&Action", "Synthetic Tracker\tF6");
  CTrackNavigatorDlg* navigator = nullptr;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        navigator = p.window.TrackNavigator();
        return navigator && navigator->List().GetItemCount() >= 2 && !p.main.runActive;
      },
      300000))
      << varnu::test::BoxTexts(s.boxes);
  p.main.interactive = true;
  EXPECT_EQ(navigator->GetWindowText(), "Track - Navigator");
  // The known asteroid of the night gets its designation.
  constexpr int kObjNameColumn = 7;
  varnu::test::ChooseMenuItem(*navigator, "&File", "Load Known Objects...");
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        for (int row = 0; row < navigator->List().GetItemCount(); ++row)
          if (navigator->List().GetItemText(row, kObjNameColumn) == s.night->known.designation)
            return true;
        return false;
      },
      60000))
      << varnu::test::BoxTexts(s.boxes);
  EXPECT_NE(guide.find(Quoted(navigator->GetWindowText())), std::string::npos);
  Shoot(*navigator->GetWidget(), "track_navigator");

  s.boxes.clear();
  varnu::test::ChooseMenuItem(*navigator, "&Actions", "&Verify Tracks");
  CVerifyTrackDlg* verify = nullptr;
  ASSERT_TRUE(QTest::qWaitFor([&] { return (verify = p.window.VerifyTrack()) != nullptr; }, 30000))
      << varnu::test::BoxTexts(s.boxes);
  EXPECT_EQ(verify->GetWindowText(), "Verify Track");
  EXPECT_NE(guide.find(Quoted(verify->GetWindowText())), std::string::npos);
  Shoot(*verify->GetWidget(), "verify_track");

  // Advanced mode: one observation per frame.
  constexpr int kAdvancedMode = 1356, kObservationCount = 1361;
  verify->SendCommand(kAdvancedMode);
  EXPECT_EQ(verify->IsDlgButtonChecked(kAdvancedMode), platform::ui::BST_CHECKED);
  const auto* count = dynamic_cast<platform::ui::CComboBox*>(verify->GetDlgItem(kObservationCount));
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->GetCurSel() + 1, static_cast<int>(s.night->frames.size()));
  EXPECT_NE(guide.find("\"Advanced mode\""), std::string::npos);
  Shoot(*verify->GetWidget(), "verify_track_advanced");

  CImgViewerDlg* viewer = p.window.ImageViewer();
  ASSERT_NE(viewer, nullptr);
  for (const GuideWindow& w : kViewerWindows) {
    SCOPED_TRACE(w.caption);
    EXPECT_NE(guide.find(Quoted(w.item)), std::string::npos) << Quoted(w.item);
    EXPECT_NE(guide.find(Quoted(w.caption)), std::string::npos) << Quoted(w.caption);
    EXPECT_EQ(OpenAndShoot(*viewer, w), std::string(w.caption));
  }
  CCompStarFinderDlg* finder = p.window.CompStarFinder();
  ASSERT_NE(finder, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !finder->Loading(); }, 120000));
  EXPECT_GT(finder->List().GetItemCount(), 0);
  Shoot(*finder->GetWidget(), "comp_star_finder");

  // Five of its stars become the active comparison stars, the last of them a check star.
  constexpr int kAddToActive = 33348, kSetAsCheckStar = 33786, kActiveStars = 5;
  ASSERT_GE(finder->List().GetItemCount(), kActiveStars);
  for (int row = 0; row < kActiveStars; ++row)
    finder->List().SetItemState(row, platform::ui::LVIS_SELECTED, platform::ui::LVIS_SELECTED);
  finder->SendCommand(kAddToActive);
  CCompStarsActiveDlg* active = p.window.CompStarsActive();
  ASSERT_NE(active, nullptr);
  ASSERT_EQ(active->List().GetItemCount(), kActiveStars);
  active->List().SetItemState(kActiveStars - 1, platform::ui::LVIS_SELECTED,
                              platform::ui::LVIS_SELECTED);
  EXPECT_NE(guide.find("\"Set as Check Star\""), std::string::npos);
  active->SendCommand(kSetAsCheckStar);
  active->List().SetItemState(kActiveStars - 1, 0, platform::ui::LVIS_SELECTED);
  Shoot(*active->GetWidget(), "active_comp_stars");

  // The photometry road: one observation per frame, copied into a set, plotted and searched.
  s.boxes.clear();
  constexpr int kAddObservations = 1310, kTrkSub = 1290;
  EXPECT_EQ(varnu::test::AnswerModal<CLabelADESDlg>(*verify, kAddObservations,
                                                    [](CLabelADESDlg& label) {
                                                      label.SetDlgItemText(kTrkSub, "S0001");
                                                      label.SendCommand(platform::ui::IDOK);
                                                    }),
            1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !verify->Busy(); }, 120000));
  CObsListADESDlg* list = p.window.ObsList();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Records().size(), s.night->frames.size()) << varnu::test::BoxTexts(s.boxes);
  for (int row = 0; row < list->ListCtrl().GetItemCount(); ++row)
    list->ListCtrl().SetItemState(row, platform::ui::LVIS_SELECTED, platform::ui::LVIS_SELECTED);
  list->ListCtrl().UpdateContextMenu();
  EXPECT_NE(guide.find("\"Copy to Photometry (create new set)\""), std::string::npos);
  list->ListCtrl().SendCommand(kCopyToNewSet);
  CPhotometryDlg* sets = p.window.Photometry();
  ASSERT_NE(sets, nullptr);
  ASSERT_EQ(sets->List().GetItemCount(), 1) << varnu::test::BoxTexts(s.boxes);
  EXPECT_EQ(sets->List().GetItemText(0, 1), std::to_string(s.night->frames.size()));
  Shoot(*sets->GetWidget(), "photometry_sets");

  EXPECT_NE(guide.find("\"Plot all sets\""), std::string::npos);
  varnu::test::ChooseMenuItem(*sets, "&Plot", "Plot &all sets");
  CLightcurveDlg* curve = sets->Lightcurve();
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(curve->GetWindowText(), "Lightcurve");
  EXPECT_EQ(curve->PlotPoints().size(), s.night->frames.size());
  Shoot(*curve->GetWidget(), "lightcurve");

  EXPECT_NE(guide.find("\"Find Period...\""), std::string::npos);
  varnu::test::ChooseMenuItem(*curve, "P&eriod", "&Find Period...");
  QWidget* search = nullptr;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return (search = VisibleWindowCaptioned("Period Search")) != nullptr; }, 10000));
  EXPECT_NE(guide.find("\"Period Search\""), std::string::npos);
  Shoot(*search, "period_search");
}
