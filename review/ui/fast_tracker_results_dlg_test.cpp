#include "review/ui/fast_tracker_results_dlg.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "compute/compute_device.h"
#include "foundation/paths.h"
#include "foundation/printf_text.h"
#include "imagemodel/ephemeris_point.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "platform/ui/menu.h"
#include "review/fast_track_results_settings.h"
#include "review/find_track_settings.h"
#include "review/known_object_matching.h"
#include "review/ui/fast_track_pos_dlg.h"
#include "review/ui/find_track_radec_dlg.h"
#include "review/ui/find_track_xy_dlg.h"
#include "shell/skyloom_dlg.h"
#include "tests/modal_answer.h"
#include "tests/template_checks.h"
#include "tests/test_paths.h"
#include "tests/test_support.h"
#include "tracker/synthetic_fits_set.h"
#include "viewer/ui/img_viewer_dlg.h"

namespace {

using namespace platform::ui;
using varnu::test::AnswerModal;
using varnu::test::MessageBoxRecorder;

constexpr int kSide = 32;
constexpr int kCounter = 1055, kTrackList = 1056, kPositionList = 1102;
constexpr int kFindByXY = 33901, kFindByRaDec = 33902, kFindByEphemeris = 33903;
constexpr int kAnimateAllHits = 33891, kColorize = 34042, kInterval1000 = 33418;
constexpr int kDistance = 15;

FastTrackRecord Track(std::vector<int> images, float score, float x0) {
  FastTrackRecord t;
  t.HitCount = static_cast<int>(images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    t.HitImage[i] = images[i];
    t.HitX[i] = x0 + 2.0f * static_cast<float>(i);
    t.HitY[i] = 20.0f + static_cast<float>(i);
  }
  t.Score = score;
  t.Rate = 1.5f;
  t.PA = 80.0f;
  t.VelX = 2.0 / 120.0;  // 2 px per frame interval
  t.VelY = 1.0 / 120.0;
  return t;
}

// The results window over plate-solved FITS frames 120 s apart, with the image manager listing
// them and the viewer open.
struct Results {
  varnu::test::ScopedDataDir data;
  varnu::test::TempDir dir;
  MessageBoxRecorder boxes;
  CSkyloomDlg main;
  ComputeDevice device{nullptr};
  std::vector<std::string> paths;
  std::unique_ptr<CImgViewerDlg> viewer;
  std::unique_ptr<CImageManagerDlg> manager;
  std::unique_ptr<CFastTrackerResultsDlg> dlg;
  std::unique_ptr<CFastTrackPosDlg> positions;

  explicit Results(int frames = 4) {
    std::vector<std::uint16_t> pixels(std::size_t(frames) * kSide * kSide, 900);
    paths = WriteFitsFrames(dir.str(), pixels, {frames, kSide});
    EXPECT_TRUE(device.Init(std::uint64_t(frames) * kSide * kSide * 2, frames, kSide, kSide, true));
    for (int k = 0; k < frames; ++k) {
      auto frame = std::make_unique<ImgFrame>();
      frame->AttachDevice(&device);
      EXPECT_EQ(frame->LoadFits(paths[k], k), ImgFrame::kLoaded);
      EXPECT_TRUE(frame->LoadPlateSolution());
      main.runFrames.push_back(std::move(frame));
    }
    viewer = std::make_unique<CImgViewerDlg>(&main, nullptr);
    EXPECT_TRUE(viewer->Create());
    manager = std::make_unique<CImageManagerDlg>(&main, nullptr);
    EXPECT_TRUE(manager->Create());
    for (int k = 0; k < frames; ++k) manager->AppendEntry(k, paths[k]);
    manager->RefreshEntries();
    EXPECT_EQ(manager->list().GetItemCount(), frames);
  }
  ~Results() {
    positions.reset();
    dlg.reset();
    manager.reset();
    viewer.reset();
    main.runFrames.clear();
  }

  void Open() {
    FastTrackerResultsLinks links;
    links.openViewer = [this] { return viewer.get(); };
    links.imageManager = [this] { return manager.get(); };
    links.openPositions = [this] {
      if (!positions) {
        positions = std::make_unique<CFastTrackPosDlg>(
            main, [this] { return dlg.get(); }, nullptr);
        EXPECT_TRUE(positions->Create());
        positions->ShowWindow(SW_SHOW);
      }
      return positions.get();
    };
    dlg = std::make_unique<CFastTrackerResultsDlg>(main, std::move(links), nullptr);
    ASSERT_TRUE(dlg->Create());
    dlg->ShowWindow(SW_SHOW);
  }

  CMyFastTrackListCtrl& List() { return dlg->List(); }
  std::string Cell(int row, int column) { return List().GetItemText(row, column); }
  std::vector<int> ManagerSelection() {
    std::vector<int> rows;
    for (int r = 0; r < manager->list().GetItemCount(); ++r)
      if (manager->list().GetItemState(r, LVIS_SELECTED)) rows.push_back(r);
    return rows;
  }
  void SelectTrackRow(int row) {
    List().SelectRow(row);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          return dlg->HasSelection() && dlg->TrackCopy().HitX[0] == List().TrackAt(row)->HitX[0];
        },
        60000));
  }
};

TEST(FastTrackerResultsUiTest, TemplatesFitTheirTexts) {
  varnu::test::ScopedDataDir data;
  for (int id : {kFastTrackerResultsTemplate, kFastTrackPosTemplate, kFindTrackXYTemplate,
                 kFindTrackRaDecTemplate})
    varnu::test::ExpectTemplateTextsFit(id);
}

TEST(FastTrackerResultsUiTest, RowsNumberedWithTheirClassAndUnbuiltCommandsGreyed) {
  Results r;
  r.Open();
  EXPECT_EQ(r.dlg->GetWindowText(), "Fast Tracker Results");
  EXPECT_EQ(r.List().GetItemCount(), 0);
  EXPECT_EQ(r.dlg->GetDlgItemText(kCounter), "Track 1/0");

  r.main.fastTracks.push_back(Track({0, 1, 2}, 26000, 10));
  r.main.fastTracks.push_back(Track({1, 3}, 20000, 5));
  r.main.fastTracks.push_back(Track({0, 1, 2, 3}, 14000, 8));
  r.dlg->RefreshList();
  ASSERT_EQ(r.List().GetItemCount(), 3);
  EXPECT_EQ(r.dlg->GetDlgItemText(kCounter), "Track 1/3");
  const std::vector<std::string> classes = {"Med", "Low", "None"};
  for (int row = 0; row < 3; ++row) {
    EXPECT_EQ(r.Cell(row, 0), std::to_string(row + 1));
    EXPECT_EQ(r.Cell(row, 14), classes[row]);
    EXPECT_EQ(r.Cell(row, kDistance), "---");
  }
  EXPECT_EQ(r.Cell(1, 9), "Img2");
  EXPECT_EQ(r.main.fastTracks.back().RowNumber, 3);
  EXPECT_EQ(r.main.fastTracks.front().ConfidenceClass, 3);

  CMenu* menu = r.dlg->GetMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(menu->IsMenuItemEnabled(33899));
  for (int id : {33901, 33902, 33903, 32771, 33896, 33898, 32847, 32823})
    EXPECT_TRUE(menu->IsMenuItemEnabled(id)) << id;
  CMenu* context = r.List().PrepareContextMenu();
  ASSERT_NE(context, nullptr);
  for (int id : {34029, 34002, 34030}) EXPECT_TRUE(context->IsMenuItemEnabled(id)) << id;

  // Colours on: the Confidence cells take their class's background.
  r.dlg->SendCommand(kColorize);
  EXPECT_EQ(r.List().OnGetCellBkColor(0, 14), 0x0073F7E2u);
  EXPECT_EQ(r.List().OnGetCellTextColor(0, 14), 0u);
  EXPECT_NE(r.List().OnGetCellBkColor(0, 13), 0x0073F7E2u);
  const QImage shot = r.dlg->GetWidget()->grab().toImage();
  std::filesystem::create_directories((varnu::test::BinDir() + "/review_shots"));
  EXPECT_TRUE(shot.save(
      QString::fromStdString(varnu::test::BinDir() + "/review_shots/fast_tracker_results.png")));
}

TEST(FastTrackerResultsUiTest, MatchingEndRefillsTheListAndMessagesGoToTheLogWhenUnattended) {
  Results r;
  r.Open();
  r.main.fastTracks.push_back(Track({0, 1}, 20000, 5));
  r.dlg->SendMessage(review::kMsgKnownObjectMatchDone, 1, 0);
  EXPECT_EQ(r.List().GetItemCount(), 1);
  EXPECT_EQ(r.dlg->GetDlgItemText(kCounter), "Track 1/1");

  r.dlg->ShowMessage("shown");
  r.main.autoRunActive = true;
  r.dlg->ShowMessage("logged");
  ASSERT_EQ(r.boxes.boxes().size(), 1u);
  EXPECT_EQ(r.boxes.boxes()[0].text, "shown");
  EXPECT_EQ(r.boxes.boxes()[0].caption, "Info");
  const auto log = varnu::test::ReadFileBytes(r.data.path() / "auto_run" / "log_varnu.txt");
  EXPECT_NE(std::string(log.begin(), log.end()).find("]: logged"), std::string::npos);

  // The window's known objects go with it, and the tracks' matches with them.
  r.dlg->KnownObjectList().resize(2);
  r.main.fastTracks.front().KnownMatch = &r.dlg->KnownObjectList()[1];
  const OrbitRecord elsewhere;
  r.main.fastTracks.push_back(Track({0}, 0, 1));
  r.main.fastTracks.back().KnownMatch = &elsewhere;
  r.dlg.reset();
  EXPECT_EQ(r.main.fastTracks.front().KnownMatch, nullptr);
  EXPECT_EQ(r.main.fastTracks.back().KnownMatch, &elsewhere);
}

TEST(FastTrackerResultsUiTest, AnUnattendedRunKeepsTheTracksOfTheScriptsLimits) {
  Results r;
  for (float score : {20000.f, 36000.f, 46000.f, 10000.f, 40000.f})
    r.main.fastTracks.push_back(Track({0, 1, 2, 3, 3}, score, 5));
  r.main.scriptRunParams.ScriptRunActive = true;
  r.main.scriptRunParams.MinTrackConfidence = 3;
  r.main.scriptRunParams.NumTracksToVerify = 2;
  r.Open();
  ASSERT_EQ(r.List().GetItemCount(), 2);
  EXPECT_EQ(r.Cell(0, 13), "36000");
  EXPECT_EQ(r.Cell(1, 13), "46000");
  EXPECT_EQ(r.main.fastTracks.size(), 2u);
  // The log counts what went.
  const auto log = varnu::test::ReadFileBytes(r.data.path() / "auto_run" / "log_varnu.txt");
  EXPECT_NE(std::string(log.begin(), log.end())
                .find("]: FilterFastTracksForRun: 2 track(s) below the minimum confidence 'Med' "
                      "dropped, 1 past the maximum of 2 dropped, 2 kept"),
            std::string::npos)
      << std::string(log.begin(), log.end());
}

TEST(FastTrackerResultsUiTest, MenuSettingsAreSavedWithTheirChecks) {
  Results r;
  r.Open();
  CMenu* menu = r.dlg->GetMenu();
  EXPECT_TRUE(menu->IsMenuItemChecked(33416));  // 500ms
  EXPECT_TRUE(menu->IsMenuItemChecked(33892));  // double-click to animate
  EXPECT_FALSE(menu->IsMenuItemChecked(kAnimateAllHits));
  r.dlg->SendCommand(kAnimateAllHits);
  r.dlg->SendCommand(kInterval1000);
  EXPECT_TRUE(menu->IsMenuItemChecked(kAnimateAllHits));
  EXPECT_TRUE(menu->IsMenuItemChecked(kInterval1000));
  EXPECT_FALSE(menu->IsMenuItemChecked(33416));
  review::FastTrackResultsSettings stored;
  ASSERT_TRUE(review::LoadFastTrackerResultsSettings(stored));
  EXPECT_EQ(stored.animateAllHits, 1);
  EXPECT_EQ(stored.intervalMs, 1000);
  r.dlg->SendCommand(32771);  // Exit hides
  EXPECT_FALSE(r.dlg->IsWindowVisible());
  EXPECT_TRUE(r.dlg->IsWindow());
}

TEST(FastTrackerResultsUiTest, SelectionShowsTheFirstHitAndADoubleClickAlternatesTheFirstTwo) {
  Results r;
  r.main.fastTracks.push_back(Track({0, 2, 3}, 26000, 10));
  r.Open();
  r.SelectTrackRow(0);
  EXPECT_FALSE(r.dlg->Animating());
  EXPECT_EQ(r.ManagerSelection(), std::vector<int>{0});
  EXPECT_TRUE(r.manager->Followed().set);
  EXPECT_EQ(r.manager->Followed().x, 10.0);
  EXPECT_EQ(r.dlg->GetDlgItemText(kCounter), "Track 1/1");

  // The positions window lists the hits, image numbers one above the indexes.
  ASSERT_NE(r.positions, nullptr);
  CMyListCtrlMFC& hits = r.positions->List();
  ASSERT_EQ(hits.GetItemCount(), 3);
  EXPECT_EQ(hits.GetItemText(0, 0), "1");
  EXPECT_EQ(hits.GetItemText(1, 0), "3");
  EXPECT_EQ(hits.GetItemText(2, 0), "4");
  EXPECT_EQ(hits.GetItemText(1, 1), "12");
  EXPECT_EQ(hits.GetItemText(1, 2), "21");
  EXPECT_EQ(hits.GetItemText(0, 3), "2024 03 01.83368 ");  // 20:00:00 + 30 s

  r.dlg->SendCommand(kTrackList, NM_DBLCLK);
  EXPECT_TRUE(r.dlg->Animating());
  std::vector<std::vector<int>> shown;
  for (int step = 0; step < 3; ++step) {
    r.dlg->AnimateStep();
    shown.push_back(r.ManagerSelection());
  }
  EXPECT_EQ(shown, (std::vector<std::vector<int>>{{2}, {0}, {2}}));
  EXPECT_EQ(r.manager->Followed().x, 12.0);  // the shown hit's

  r.dlg->SendCommand(kAnimateAllHits);
  shown.clear();
  for (int step = 0; step < 4; ++step) {
    r.dlg->AnimateStep();
    shown.push_back(r.ManagerSelection());
  }
  EXPECT_EQ(shown, (std::vector<std::vector<int>>{{0}, {2}, {3}, {0}}));

  // Selecting the first and the third position shows their images and stops the animation.
  for (int row : {0, 2}) hits.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !r.dlg->Animating(); }, 60000));
  EXPECT_EQ(r.ManagerSelection(), (std::vector<int>{0, 3}));
}

TEST(FastTrackerResultsUiTest, FindByXYMeasuresEveryTrackOnTheGivenImage) {
  Results r;
  r.main.fastTracks.push_back(Track({0, 1, 2}, 26000, 10));  // hit 1 at (12, 21) on image 2
  r.main.fastTracks.push_back(Track({2, 3}, 20000, 5));      // image 2 from (5, 20), 120 s later
  r.Open();
  const auto answer = [](const char* image, const char* x, const char* y, int button) {
    return [=](CFindTrackXYDlg& d) {
      d.SetDlgItemText(1324, image);
      d.SetDlgItemText(1179, x);
      d.SetDlgItemText(1167, y);
      d.SendCommand(button);
    };
  };
  EXPECT_EQ(AnswerModal<CFindTrackXYDlg>(*r.dlg, kFindByXY, answer("2", "12", "21", 1041)), 1);
  EXPECT_EQ(r.Cell(0, kDistance), "---");
  EXPECT_FALSE(std::filesystem::exists(DataFolderFile(review::kFindTrackXYSettingsFile)));

  EXPECT_EQ(AnswerModal<CFindTrackXYDlg>(*r.dlg, kFindByXY, answer("2", "12", "21", 1002)), 1);
  EXPECT_EQ(r.Cell(0, kDistance), "0.00");
  EXPECT_EQ(r.Cell(1, kDistance), "9.22");  // extrapolated 120 s back to (3, 19)
  review::FindTrackXYSettings stored;
  ASSERT_TRUE(review::LoadFindTrackXYSettings(stored));
  EXPECT_EQ(stored.image, 2);
  EXPECT_EQ(stored.x, 12);

  // An image that is not loaded leaves the distances.
  EXPECT_EQ(AnswerModal<CFindTrackXYDlg>(*r.dlg, kFindByXY, answer("9", "0", "0", 1002)), 1);
  EXPECT_EQ(r.Cell(0, kDistance), "0.00");
  EXPECT_TRUE(r.boxes.boxes().empty());
}

TEST(FastTrackerResultsUiTest, FindByEphemerisMeasuresOnTheMiddleImage) {
  Results r(9);
  r.main.fastTracks.push_back(Track({4}, 26000, 10));
  r.Open();
  r.dlg->SendCommand(kFindByEphemeris);
  ASSERT_EQ(r.boxes.boxes().size(), 1u);
  EXPECT_EQ(r.boxes.boxes()[0].text, "Ephemeris information has not been attached to the dataset");
  EXPECT_EQ(r.boxes.boxes()[0].caption, "Error");
  auto point = std::make_shared<EphemerisPoint>();
  point->values[kEphPixelX] = 13;
  point->values[kEphPixelY] = 24;
  r.manager->entries()[4]->ephemeris = point;  // image number 5
  r.dlg->SendCommand(kFindByEphemeris);
  EXPECT_EQ(r.boxes.boxes().size(), 1u);
  EXPECT_EQ(r.Cell(0, kDistance), "5.00");  // from the hit at (10, 20) on image 5
}

TEST(FastTrackerResultsUiTest, FindByRaDecTakesEitherFormAndNeedsAPlateSolution) {
  Results r;
  r.main.fastTracks.push_back(Track({0, 1}, 26000, 10));
  r.Open();
  const ImgFrame& first = *r.main.FirstFrame();
  const SkyPosition hit = first.plateSolution().PixelToSky(12, 21);  // on image 2

  // Sexagesimal: "-0" degrees keeps the declination negative.
  EXPECT_EQ(AnswerModal<CFindTrackRADECDlg>(*r.dlg, kFindByRaDec,
                                            [](CFindTrackRADECDlg& d) {
                                              d.SetDlgItemText(1324, "2");
                                              for (int id : {1139, 1140, 1141})
                                                d.SetDlgItemText(id, "0");
                                              d.SetDlgItemText(1142, "-0");
                                              d.SetDlgItemText(1143, "30");
                                              d.SetDlgItemText(1144, "0");
                                              d.SendCommand(1003);
                                            }),
            1);
  review::FindTrackRaDecSettings stored;
  ASSERT_TRUE(review::LoadFindTrackRaDecSettings(stored));
  EXPECT_DOUBLE_EQ(stored.dec, -0.5);
  EXPECT_EQ(stored.decNegative, 1);
  EXPECT_NE(r.Cell(0, kDistance), "---");

  // Decimal: the parts are derived; the hit's own position measures 0.
  EXPECT_EQ(AnswerModal<CFindTrackRADECDlg>(*r.dlg, kFindByRaDec,
                                            [&](CFindTrackRADECDlg& d) {
                                              EXPECT_EQ(d.GetDlgItemText(1142), "-0");
                                              EXPECT_EQ(d.GetDlgItemText(1143), "30");
                                              d.SetDlgItemText(1324, "2");
                                              d.SetDlgItemText(1293, PrintfText("%.9f", hit.ra));
                                              d.SetDlgItemText(1294, PrintfText("%.9f", hit.dec));
                                              d.SendCommand(1004);
                                            }),
            1);
  EXPECT_EQ(r.Cell(0, kDistance), "0.00");

  r.main.runFrames[0]->SetPlateSolutionValid(false);
  AnswerModal<CFindTrackRADECDlg>(*r.dlg, kFindByRaDec,
                                  [](CFindTrackRADECDlg& d) { d.SendCommand(1004); });
  ASSERT_EQ(r.boxes.boxes().size(), 1u);
  EXPECT_EQ(r.boxes.boxes()[0].text, "Error: Image must be plate solved");
  EXPECT_EQ(r.boxes.boxes()[0].caption, "Error");
}

TEST(FastTrackerResultsUiTest, DecimalDeclinationStoresItsPartsWithTheSign) {
  varnu::test::ScopedDataDir data;
  CFindTrackRADECDlg dlg(nullptr);
  QTimer::singleShot(0, [&] {
    dlg.SetDlgItemText(1294, "-12.5");
    dlg.SetDlgItemText(1293, "10");
    dlg.SendCommand(1004);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  const review::FindTrackRaDecSettings& s = dlg.Result();
  EXPECT_EQ(s.decDegrees, 12.0);
  EXPECT_EQ(s.decMinutes, 30.0);
  EXPECT_EQ(s.decSeconds, 0.0);
  EXPECT_EQ(s.decNegative, 1);
  EXPECT_EQ(s.raHours, 0.0);
  EXPECT_EQ(s.raMinutes, 40.0);
}

TEST(FastTrackerResultsUiTest, ATrackFromMarkersIsAppendedAndSelected) {
  Results r;
  r.main.fastTracks.push_back(Track({0, 1}, 26000, 10));
  r.Open();
  for (auto& frame : r.main.runFrames) frame->SetExposure(10);
  const double t0 = r.main.runFrames[1]->obsTime();
  // 30 arcsec along the plate's y axis within the 10-s exposure of image 2.
  r.dlg->AddTrackFromMarkers(t0 + 1, 16, 1, t0 + 2, 16, 31);
  ASSERT_EQ(r.main.fastTracks.size(), 2u);
  const FastTrackRecord& made = r.main.fastTracks.back();
  EXPECT_EQ(made.HitCount, 1);
  EXPECT_EQ(made.HitImage[0], 1);
  EXPECT_EQ(made.HitY[0], 16.0f);
  EXPECT_NEAR(made.Rate, 180.0, 0.05);
  ASSERT_EQ(r.List().GetItemCount(), 2);
  EXPECT_EQ(r.Cell(1, 14), "None");
  EXPECT_EQ(r.Cell(1, 9), "Img2");
  EXPECT_EQ(r.List().GetNextItem(-1, LVNI_SELECTED), 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return r.dlg->HasSelection(); }, 60000));
  EXPECT_EQ(r.dlg->GetDlgItemText(kCounter), "Track 2/2");
  EXPECT_EQ(r.ManagerSelection(), std::vector<int>{1});

  // No image is near enough to nothing: without frames no track is made.
  r.main.runFrames.clear();
  r.dlg->AddTrackFromMarkers(0, 1, 1, 0, 2, 2);
  EXPECT_EQ(r.main.fastTracks.size(), 2u);
}

}  // namespace
