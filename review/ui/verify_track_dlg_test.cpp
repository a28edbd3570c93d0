// The Verify Track window in the running program: a plate-solved set of ten FITS frames with
// catalog stars and one mover, viewed, with the mover's track in the navigator.

#include "review/ui/verify_track_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "astrometry/star_catalog_settings.h"
#include "astrometry/vizier_test_server.h"
#include "compute/compute_device.h"
#include "foundation/printf_text.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "platform/ui/controls.h"
#include "reports/obs_file.h"
#include "reports/obs_record_list.h"
#include "reports/observation_test_field.h"
#include "reports/ui/label_ades_dlg.h"
#include "reports/ui/obs_list_ades_dlg.h"
#include "review/ui/track_navigator_dlg.h"
#include "shell/ui/test_program.h"
#include "tests/loopback_server.h"
#include "tests/modal_answer.h"
#include "tests/mpc80_checker.h"
#include "tests/template_checks.h"
#include "tests/test_paths.h"
#include "tests/test_support.h"
#include "tracker/fast_track_record.h"
#include "tracker/synthetic_fits_set.h"
#include "tracker/track_stamps.h"
#include "viewer/blink_stacks.h"
#include "viewer/frame_time_span.h"
#include "viewer/ui/blink_stacks_dlg.h"
#include "viewer/ui/img_viewer_dlg.h"
#include "viewer/ui/snapshot_viewer_dlg.h"
#include "viewer/viewer_info_panels.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::ui;
using Field = varnu::test::ObservationTestField;

constexpr int kFrames = 10;
constexpr double kStartX = 100.5, kMoverY = 170.5;  // between the catalog stars
constexpr double kPixelsPerFrame = 2.0;             // frames are 120 s apart
constexpr double kMoverMagnitude = 13.5;
constexpr int kVerifyTracks = 32879, kAdd = 1310, kStacksCombo = 1340, kObsCombo = 1361;
constexpr int kAdvanced = 1356, kPhotometryCombo = 1362, kMpcReport = 32895;
constexpr int kLoadStarCatalog = 32829;

double MoverX(double frame) {
  return kStartX + kPixelsPerFrame * frame;
}

// Stored before the window opens; the window reads them at its start.
void StoreSettings(std::int32_t stacks, std::int32_t observations, bool advanced = false) {
  review::VerifyTrackSettings s;
  s.stacks = stacks;
  s.observations = observations;
  s.advancedMode = advanced ? 1 : 0;
  review::SaveVerifyTrackSettings(s);
}

review::VerifyTrackSettings Stored() {
  review::VerifyTrackSettings s;
  review::LoadVerifyTrackSettings(s);
  return s;
}

// The frames added in the image manager and viewed; the plate solution of the field and its
// catalog; the mover's track in the navigator.
struct MoverProgram {
  varnu::test::ScopedDataDir data;
  varnu::test::TempDir dir;
  varnu::test::MessageBoxRecorder boxes;
  Field field;
  Program program;
  CImgViewerDlg* viewer = nullptr;
  CTrackNavigatorDlg* navigator = nullptr;

  explicit MoverProgram(int frames = kFrames) {
    field.AddGrid(3);
    const std::vector<double> stars = field.light;
    std::vector<std::uint16_t> planes(std::size_t(frames) * Field::width * Field::width, 1000);
    for (int k = 0; k < frames; ++k) {
      field.light = stars;
      field.Draw(MoverX(k), kMoverY, Field::FluxOf(kMoverMagnitude));
      field.Render(11 + k);
      for (int y = 0; y < Field::height; ++y)
        std::copy_n(field.pixels.data() + std::size_t(y) * Field::width, Field::width,
                    planes.data() + (std::size_t(k) * Field::width + y) * Field::width);
    }
    const auto paths =
        WriteFitsFrames(dir.str(), planes,
                        FitsFramesLayout{frames, Field::width, 120.0, Field::width, Field::height});
    CImageManagerDlg* manager = program.window.ImageManager();
    EXPECT_TRUE(manager->AddFiles(program.window.GetSafeHwnd(), 0, paths, true));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return manager->entries().size() == paths.size() && !manager->IsAdding(); }, 60000));
    program.window.SendCommand(32806);  // View Images
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return program.window.ImageViewer() != nullptr || !boxes.boxes().empty(); }, 60000));
    viewer = program.window.ImageViewer();
    CSkyloomDlg& main = program.main;
    for (auto& frame : main.runFrames) {
      frame->plateSolution() = Field::Solution(0.0, 0.0);
      frame->SetPlateSolutionValid(true);
      frame->UpdatePlateGeometry();
    }
    main.starCatalog.stars = field.catalog.stars;
    main.starCatalog.RebuildLists();
    main.starCatalog.settings.valid = true;
    TrackRecord track;
    track.X = static_cast<int>(kStartX);
    track.Y = static_cast<int>(kMoverY);
    track.RateX = track.RateXEnd = 120.0 / kPixelsPerFrame;  // seconds per pixel
    track.RateY = track.RateYEnd = 1e9;
    track.trackNumber = 1;
    TrackRecord still;  // a second track that does not move
    still.X = 300;
    still.Y = 60;
    still.RateX = still.RateXEnd = still.RateY = still.RateYEnd = 1e9;
    still.trackNumber = 2;
    main.FirstFrame()->tracks = {track, still};
    navigator = program.window.OpenTrackNavigator();
  }
  CVerifyTrackDlg* Verify() { return program.window.VerifyTrack(); }
  CBlinkStacksDlg* Blink() { return program.window.BlinkStacks(); }
  // "Verify Tracks" of the navigator's menu.
  CVerifyTrackDlg* OpenVerify() {
    navigator->SendCommand(kVerifyTracks);
    return Verify();
  }
  // "Add Observations", the designation window answered with OK.
  void AddObservations(const std::string& trkSub) {
    const int opened =
        varnu::test::AnswerModal<CLabelADESDlg>(*Verify(), kAdd, [&](CLabelADESDlg& l) {
          l.SetDlgItemText(1290, trkSub);
          l.SendCommand(1002);
        });
    EXPECT_EQ(opened, 1);
  }
  bool WaitIdle(CVerifyTrackDlg* verify) {
    return QTest::qWaitFor([&] { return !verify->Busy(); }, 60000);
  }
  // The verify window on the mover, its three parts measured under trkSub; null when not.
  CVerifyTrackDlg* VerifyThreeMeasuredParts(const std::string& trkSub) {
    StoreSettings(3, 3);
    CVerifyTrackDlg* verify = OpenVerify();
    EXPECT_NE(verify, nullptr) << Boxes();
    if (!verify) return nullptr;
    AddObservations(trkSub);
    return WaitIdle(verify) ? verify : nullptr;
  }
  ObsRecordList& Records() { return program.window.ObsList()->Records(); }
  std::string Boxes() const {
    std::string texts;
    for (const auto& b : boxes.boxes()) texts += b.text + "\n";
    return texts;
  }
};

// Records of consecutive parts from frame 0, each where the mover is in its middle.
void ExpectPartsFromTheStart(const ObsRecordList& records, int parts) {
  int next = 0;
  for (const ObsRecord& r : records) {
    SCOPED_TRACE(r.firstIndex);
    const ItemRange part = SplitRange(kFrames, next++, parts);
    EXPECT_EQ(r.firstIndex, part.first);
    EXPECT_EQ(r.lastIndex, part.last);
    const double x = MoverX((part.first + part.last) / 2.0);
    EXPECT_NEAR(r.x, x, 0.5);
    EXPECT_NEAR(r.y, kMoverY, 0.5);
    const SkyPosition truth = Field::Truth(x, kMoverY);
    EXPECT_NEAR(r.ra, truth.ra, 1.0 / 3600);
    EXPECT_NEAR(r.dec, truth.dec, 1.0 / 3600);
  }
}

TEST(VerifyTrackUiTest, BlinkStacksAreConsecutivePartsAlongTheTrack) {
  MoverProgram p;
  ASSERT_NE(p.viewer, nullptr);
  struct Case {
    int stored;
    std::vector<std::pair<int, int>> parts;  // first image, image count
    int opener;  // the navigator's menu, the list's context command, a double click
  };
  for (const Case& c :
       {Case{3, {{0, 4}, {4, 3}, {7, 3}}, 0},
        Case{12,
             {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}},
             1},
        Case{0, {{0, 10}}, 2}}) {
    SCOPED_TRACE(c.stored);
    StoreSettings(c.stored, 3);
    p.navigator->List().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    if (c.opener == 0) p.navigator->SendCommand(kVerifyTracks);
    if (c.opener == 1) p.navigator->List().SendCommand(32889);
    if (c.opener == 2) p.navigator->SendCommand(1056, NM_DBLCLK);
    CVerifyTrackDlg* verify = p.Verify();
    ASSERT_NE(verify, nullptr) << p.Boxes();
    ASSERT_NE(p.Blink(), nullptr);
    EXPECT_EQ(verify->GetDlgItemText(1013), "1");
    EXPECT_EQ(verify->GetDlgItemText(1342), "Unidentified");
    auto* stacks = verify->Item<CComboBox>(kStacksCombo);
    EXPECT_EQ(stacks->GetCount(), kFrames);
    EXPECT_EQ(stacks->GetLBText(0), "1 stack");
    EXPECT_EQ(stacks->GetLBText(2), "3 stacks");
    EXPECT_EQ(stacks->GetCurSel(), static_cast<int>(c.parts.size()) - 1);
    const std::vector<BlinkStack>& shown = p.Blink()->Stacks();
    ASSERT_EQ(shown.size(), c.parts.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
      const BlinkStack& s = shown[i];
      EXPECT_EQ(s.firstImage, c.parts[i].first);
      EXPECT_EQ(s.imageCount, c.parts[i].second);
      // The target is the mover in the middle of the part, and the stack along the track
      // shows it there brighter than the sky.
      const double middle = s.firstImage + (s.imageCount - 1) / 2.0;
      EXPECT_NEAR(s.x, MoverX(middle), 1.0);
      EXPECT_NEAR(s.y, kMoverY, 1.0);
      EXPECT_GT(s.pixels[std::size_t(s.y) * Field::width + s.x], Field::sky + 500.0);
    }
    EXPECT_TRUE(p.Blink()->Blinking());
    EXPECT_FALSE(p.Blink()->IsWindowVisible());
  }
  // A choice of stacks is stored at once and shown.
  CVerifyTrackDlg* verify = p.Verify();
  verify->Item<CComboBox>(kStacksCombo)->SetCurSel(1);
  verify->SendCommand(kStacksCombo, CBN_SELCHANGE);
  EXPECT_EQ(Stored().stacks, 2);
  EXPECT_EQ(p.Blink()->Stacks().size(), 2u);
  // Next and Prev move through the navigator's tracks; Refresh shows the selected one again.
  verify->SendCommand(1054);
  EXPECT_EQ(verify->GetDlgItemText(1013), "2");
  ASSERT_EQ(p.Blink()->Stacks().size(), 2u);
  // The still track's place as the navigator measured it on its thirds, near where it was put.
  EXPECT_NEAR(p.Blink()->Stacks()[1].x, 300, 1.0);
  EXPECT_EQ(p.navigator->GetSelectedTrack(), verify->CurrentTrack());
  verify->SendCommand(1049);
  EXPECT_EQ(verify->GetDlgItemText(1013), "1");
  p.navigator->List().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  p.navigator->List().SetItemState(0, 0, LVIS_SELECTED);
  verify->SendCommand(1341);
  EXPECT_EQ(verify->GetDlgItemText(1013), "2");
  // Pause stops the blinking in both windows; Resume starts it again.
  verify->SendCommand(1345);
  EXPECT_EQ(verify->GetDlgItemText(1345), "Resume");
  EXPECT_FALSE(p.Blink()->Blinking());
  EXPECT_EQ(p.Blink()->GetDlgItemText(1130), "Resume");
  verify->SendCommand(1345);
  EXPECT_EQ(verify->GetDlgItemText(1345), "Pause");
  EXPECT_TRUE(p.Blink()->Blinking());

  fs::create_directories((varnu::test::BinDir() + "/review_shots"));
  EXPECT_TRUE(verify->GetWidget()->grab().save(
      QString::fromStdString(varnu::test::BinDir() + "/review_shots/verify_track.png")));
  varnu::test::ExpectTemplateTextsFit(kVerifyTrackTemplate);
  varnu::test::ExpectTemplateTextsFit(216);
}

TEST(VerifyTrackUiTest, AddObservationsPutsTheMoverIntoTheObservationList) {
  MoverProgram p;
  CVerifyTrackDlg* verify = p.VerifyThreeMeasuredParts("K0001");
  ASSERT_NE(verify, nullptr);
  ASSERT_NE(p.program.window.ObsList(), nullptr);
  EXPECT_EQ(p.program.window.ObsList()->GetWindowText(), "Observations -- All Targets");
  ASSERT_EQ(p.Records().size(), 3u) << p.Boxes();
  ExpectPartsFromTheStart(p.Records(), 3);
  for (const ObsRecord& r : p.Records()) {
    EXPECT_EQ(FieldText(r.trkSub), "K0001");
    EXPECT_NEAR(r.mag, kMoverMagnitude, 0.3);
  }
  EXPECT_EQ(verify->GetDlgItemText(kAdd), "Add Observations");
  // The labels of the three records are in the viewer's observation box; the blink stacks
  // follow them.
  ASSERT_EQ(p.viewer->panels.stackLabels.size(), 3u);
  EXPECT_EQ(p.viewer->panels.trkSub, "K0001");
  EXPECT_EQ(p.viewer->panels.stackLabels[0].exposure, "4.000m (4x60s)");
  EXPECT_TRUE(p.Blink()->Follow());
  EXPECT_EQ(verify->IsDlgButtonChecked(1204), BST_CHECKED);

  // The list's 80-column report of them follows the published format.
  p.program.main.observatory.mpcCode = "C51";
  p.program.main.activeObservatoryFlag = true;
  p.boxes.clear();
  p.program.window.ObsList()->SendCommand(kMpcReport);
  const auto bytes = varnu::test::ReadFileBytes(p.data.path() / "observations_mpc1992.txt");
  const std::string text(bytes.begin(), bytes.end());
  const auto problems = mpc80::CheckReport(text, true);
  EXPECT_TRUE(problems.empty()) << problems.front() << "\n" << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n') >= 3, true) << text;
  EXPECT_NE(text.find("K0001"), std::string::npos) << text;

  // The automatic form names the runs itself, counting on from one run to the next.
  std::vector<int> numbers;
  for (int run = 0; run < 2; ++run) {
    verify->AddToADESReport(true);
    ASSERT_TRUE(p.WaitIdle(verify));
    const std::string name(FieldText(p.Records().back().trkSub));
    ASSERT_TRUE(name.size() >= 6 && name.starts_with("TR")) << name;  // "TR%04i"
    numbers.push_back(std::stoi(name.substr(2)));
  }
  EXPECT_EQ(p.Records().size(), 9u);
  EXPECT_EQ(numbers[1], numbers[0] + 1);
}

TEST(VerifyTrackUiTest, CancelAndClosingDeliverThePartsMeasuredSoFar) {
  constexpr int kHeldPart = 3;
  MoverProgram p;
  StoreSettings(3, 10, true);  // every frame on its own: ten parts
  struct Case {
    const char* name;
    int how;  // 0 Cancel button, 1 window replaced, 2 window closed
  };
  for (const Case c : {Case{"cancel", 0}, Case{"replaced", 1}, Case{"closed", 2}}) {
    SCOPED_TRACE(c.name);
    CVerifyTrackDlg* verify = p.OpenVerify();
    ASSERT_NE(verify, nullptr);
    // The measurement is held before part kHeldPart until it is cancelled.
    std::atomic<bool> held{false};
    verify->SetPartGate([&held, verify](std::int32_t part) {
      if (part != kHeldPart) return;
      held = true;
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      while (!verify->CancelRequested() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    p.AddObservations(c.name);
    ASSERT_TRUE(verify->Busy());
    EXPECT_EQ(verify->GetDlgItemText(kAdd), "Cancel");
    EXPECT_FALSE(verify->GetDlgItem(1049)->IsWindowEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.load(); }, 60000));
    ASSERT_TRUE(verify->Busy());
    // The bar shows the parts done.
    auto* bar = verify->Item<CProgressCtrl>(1395);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->GetPos() == kHeldPart * 100 / kFrames; }, 60000))
        << bar->GetPos();
    if (c.how == 0) {
      verify->SendCommand(kAdd);
      ASSERT_TRUE(p.WaitIdle(verify));
      EXPECT_TRUE(verify->GetDlgItem(1049)->IsWindowEnabled());
      EXPECT_EQ(bar->GetPos(), 0);
    } else if (c.how == 1) {
      EXPECT_NE(p.program.window.ShowVerifyTrack(true), nullptr);
    } else {
      verify->SendCommand(IDCANCEL);
      EXPECT_TRUE(verify->IsWindow());  // it stays until the thread has delivered
      ASSERT_TRUE(QTest::qWaitFor([&] { return !p.Verify()->IsWindow(); }, 60000));
    }
    // The list keeps its records in time order: this run's are those of its name.
    std::vector<const ObsRecord*> mine;
    for (const ObsRecord& r : p.Records())
      if (FieldText(r.trkSub) == c.name) mine.push_back(&r);
    std::ranges::sort(mine, {}, &ObsRecord::firstIndex);
    ObsRecordList added;
    for (const ObsRecord* r : mine) added.push_back(*r);
    ASSERT_GT(added.size(), 0u) << p.Boxes();
    EXPECT_LT(added.size(), std::size_t(kFrames));
    EXPECT_EQ(added.size(), std::size_t(kHeldPart));
    ExpectPartsFromTheStart(added, kFrames);
  }
}

TEST(VerifyTrackUiTest, Message32809ShowsAndSavesSyntheticAndFastTracks) {
  MoverProgram p;
  CSkyloomDlg& main = p.program.main;
  // Outside an automatic run only the box.
  CVerifyTrackDlg* verify = p.OpenVerify();
  ASSERT_NE(verify, nullptr);
  p.boxes.clear();
  verify->SaveTrackImages(1, false);
  ASSERT_EQ(p.boxes.boxes().size(), 1u);
  EXPECT_EQ(p.boxes.boxes()[0].text,
            "SaveTrackImages: This function only applies to Auto Runtime and Track Analysis");

  // wParam 0 makes a new window; codes 1 and 2 stay with the viewer's Large View.
  ASSERT_NE(verify->CurrentTrack(), nullptr);
  platform::SendMessage(p.program.window.GetSafeHwnd(), platform::MakeMessage(32809, 0, 0));
  verify = p.Verify();
  ASSERT_NE(verify, nullptr);
  EXPECT_EQ(verify->CurrentTrack(), nullptr);  // a new window: no track yet
  platform::SendMessage(p.program.window.GetSafeHwnd(), platform::MakeMessage(32809, 1, 0));
  EXPECT_EQ(p.Verify(), verify);

  const fs::path out = p.dir.path() / "set_o";
  main.autoRunActive = true;
  main.autoRunOutputFolder = out.string();
  CObsListADESDlg* list = p.program.window.OpenObsList();
  ObsRecord r;
  r.firstIndex = 0;
  r.lastIndex = 2;
  r.exposureFirst = r.exposureLast = 60.0;
  r.x = MoverX(1);
  r.y = kMoverY;
  list->Records().push_back(r);
  FastTrackRecord fast;
  fast.HitCount = 2;
  fast.HitImage = {3, 6};
  fast.HitX = {static_cast<float>(MoverX(3)), static_cast<float>(MoverX(6))};
  fast.HitY = {static_cast<float>(kMoverY), static_cast<float>(kMoverY)};
  fast.RowNumber = 5;
  fast.SatName = "44713";
  fast.SatDesignation = "STARLINK-1007";
  TrackRecord& track = main.FirstFrame()->tracks.front();
  const auto send = [&](const void* record, platform::LPARAM number) {
    platform::SendMessage(
        p.program.window.GetSafeHwnd(),
        platform::MakeMessage(32809, reinterpret_cast<platform::WPARAM>(record), number));
  };
  send(&fast, 70000000 + 5);
  // One observation pairs with the first hit: its image at 2x and 1x.
  const fs::path fastFolder = out / "tracks" / "t00005";
  EXPECT_TRUE(fs::is_regular_file(fastFolder / "z02_s00.png"));
  EXPECT_TRUE(fs::is_regular_file(fastFolder / "z01_s00.png"));
  EXPECT_FALSE(fs::exists(fastFolder / "z02_s01.png"));
  EXPECT_EQ(p.viewer->firstIndex, 3);
  EXPECT_EQ(p.Verify()->CurrentTrack(), nullptr);
  EXPECT_EQ(p.Verify()->GetDlgItemText(1013), "5");
  EXPECT_EQ(p.viewer->panels.permId, "44713");
  EXPECT_EQ(p.viewer->panels.provId, "STARLINK-1007");

  // The snapshots take the automatic run's contrast and intensity.
  main.autoRunConfig.settings.contrast = 321;
  main.autoRunConfig.settings.intensity = -77;
  send(&track, 70000000 - 1);
  EXPECT_EQ(p.Verify()->CurrentTrack(), &track);
  EXPECT_EQ(p.viewer->settings.contrast, 321);
  EXPECT_EQ(p.viewer->settings.intensity, -77);
  const fs::path folder = out / "tracks" / "t69999999";
  for (const char* name :
       {"z02_s00.png", "z02_s02.png", "z04_s01.png", "z02_full_stack.png", "z04_full_stack.png",
        "z02_s00_mean.png", "z04_s02_mean.png", "z02_full_stack_mean.png"})
    EXPECT_TRUE(fs::is_regular_file(folder / name)) << name;
  EXPECT_EQ(p.viewer->settings.stackMode, 1);  // Average, the second pass
  EXPECT_EQ(Stored().stacks, 3);               // the shown stacks are not stored
  main.autoRunActive = false;
}

// The observation box the viewer's panels lay out for a blink frame; empty when none.
std::string ObservationBoxText(CImgViewerDlg& viewer, BlinkFrame frame) {
  const auto measure = [](std::string_view text) {
    return PanelTextSize{static_cast<int>(text.size()) * 8, 16};
  };
  const PanelDrawing drawing = viewer.panels.Draw(measure, 800, 600, frame.count, frame.index,
                                                  viewer.overlays.overlaySettings, {});
  for (const PanelItem& item : drawing.items)
    if (const auto* box = std::get_if<PanelBox>(&item); box && box->text.starts_with("Date: "))
      return box->text;
  return {};
}

// Three measured parts blink with their own labels, live and in the run's snapshots.
TEST(VerifyTrackUiTest, EachBlinkStackShowsTheLabelOfItsOwnPart) {
  MoverProgram p;
  CVerifyTrackDlg* verify = p.VerifyThreeMeasuredParts("K0001");
  ASSERT_NE(verify, nullptr);
  CBlinkStacksDlg* blink = p.Blink();
  ASSERT_NE(blink, nullptr);
  ASSERT_EQ(blink->Stacks().size(), 3u);
  const std::vector<StackLabel> labels = p.viewer->panels.stackLabels;
  ASSERT_EQ(labels.size(), 3u);
  EXPECT_NE(labels[0].date, labels[2].date);
  EXPECT_NE(labels[0].ra, labels[1].ra);
  const auto expectOwnLabel = [&](const char* path) {
    SCOPED_TRACE(path);
    const int index = blink->CurrentIndex();
    SCOPED_TRACE(index);
    const BlinkFrame frame = p.viewer->PanelBlinkFrame();
    EXPECT_EQ(frame, (BlinkFrame{3, index}));
    const StackLabel& own = labels[static_cast<std::size_t>(index)];
    const std::string text = ObservationBoxText(*p.viewer, frame);
    for (const std::string& line :
         {"Date: " + own.date, "  RA: " + own.ra, " Dec: " + own.dec, " Mag: " + own.magnitude})
      EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  };
  for (int tick = 0; tick < 3; ++tick) {
    blink->OnTimer(CBlinkStacksDlg::kTimerBlink);
    expectOwnLabel("live blink");
  }
  p.program.main.autoRunOutputFolder = (p.dir.path() / "set_o").string();
  for (std::int32_t index = 0; index < 3; ++index) {
    ASSERT_TRUE(blink->SaveStack(1, 2, index, false));
    expectOwnLabel("snapshot");
  }
  // Out of the blink the box labels the last part.
  blink->ClearStacks();
  EXPECT_EQ(p.viewer->PanelBlinkFrame(), BlinkFrame{});
  EXPECT_NE(ObservationBoxText(*p.viewer, {}).find(labels[2].date), std::string::npos);
}

// The viewer's layer and mode choices stack the verified track again and blink it on, also when
// the new mode first has the image manager show its selection again.
TEST(VerifyTrackUiTest, TheViewersStackChoicesRestartTheBlink) {
  MoverProgram p;
  ASSERT_NE(p.viewer, nullptr);
  StoreSettings(3, 3);
  CVerifyTrackDlg* verify = p.OpenVerify();
  ASSERT_NE(verify, nullptr) << p.Boxes();
  ASSERT_EQ(p.Blink()->Stacks().size(), 3u);
  const BlinkStack first = p.Blink()->Stacks()[0];
  const std::size_t at = std::size_t(first.y) * Field::width + first.x;
  verify->SendCommand(1345);
  ASSERT_EQ(verify->GetDlgItemText(1345), "Resume");
  p.viewer->SendCommand(kZeroMotionRadio);
  EXPECT_EQ(verify->GetDlgItemText(1345), "Pause");
  ASSERT_EQ(p.Blink()->Stacks().size(), 3u);
  EXPECT_LT(p.Blink()->Stacks()[0].pixels[at], first.pixels[at]);  // the mover left behind

  // One row of the image manager ends the blink; blinking again over it, a new mode has the
  // manager show that row first, which ends the blink once more.
  p.program.window.ImageManager()->SelectRange(0, 1, true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !p.viewer->layers.blinking; }, 60000));
  p.Blink()->StartBlinking();
  ASSERT_TRUE(p.viewer->layers.blinking);
  ASSERT_EQ(p.viewer->stackSource, 0);
  p.viewer->Item<CComboBox>(kStackModeCombo)->SetCurSel(1);  // "Average"
  p.viewer->SendCommand(kStackModeCombo, CBN_SELCHANGE);
  EXPECT_EQ(verify->GetDlgItemText(1345), "Pause");
  EXPECT_TRUE(p.Blink()->Blinking());
  EXPECT_TRUE(p.viewer->layers.blinking);
}

// The navigator's next track stops the blink of the verified one and shows the new one alone.
TEST(VerifyTrackUiTest, SelectingAnotherTrackStopsTheVerifiedTracksBlink) {
  MoverProgram p;
  StoreSettings(3, 3);
  p.navigator->List().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  CVerifyTrackDlg* verify = p.OpenVerify();
  ASSERT_NE(verify, nullptr) << p.Boxes();
  CBlinkStacksDlg* blink = p.Blink();
  ASSERT_NE(blink, nullptr);
  // A viewer with a frame-time read-out, the blink on its second stack.
  p.viewer->AdoptChild(CreateControl({ControlKind::Static, 1426, "", At(0, 0, 200, 20)}, p.viewer));
  blink->OnTimer(CBlinkStacksDlg::kTimerBlink);
  ASSERT_TRUE(blink->Blinking());
  ASSERT_TRUE(p.viewer->layers.blinking);
  // The span of the stack the blink shows.
  const auto shownSpan = [&] {
    const BlinkStack& shown = blink->Stacks()[static_cast<std::size_t>(blink->CurrentIndex())];
    const auto& frames = p.program.main.runFrames;
    const auto first = static_cast<std::size_t>(shown.firstImage);
    const auto last = static_cast<std::size_t>(shown.firstImage + shown.imageCount - 1);
    return FrameTimeSpanText(frames[first]->obsTime(), frames[last]->obsTime(),
                             frames[first]->exposure());
  };
  EXPECT_EQ(p.viewer->GetDlgItemText(1426), shownSpan());
  p.viewer->SetDlgItemText(1426, "");

  p.navigator->List().SetItemState(0, 0, LVIS_SELECTED);
  p.navigator->List().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !blink->Blinking(); }, 60000));
  EXPECT_EQ(blink->GetDlgItemText(1130), "Resume");
  EXPECT_FALSE(p.viewer->layers.blinking);
  EXPECT_FALSE(p.viewer->layers.hasStacks);
  EXPECT_EQ(p.viewer->lastIndex, p.viewer->firstIndex);
  EXPECT_EQ(p.viewer->PanelBlinkFrame(), BlinkFrame{});
  EXPECT_TRUE(p.viewer->panels.stackLabels.empty());
  // The read-out is refreshed before the stack display is left: the span that was shown.
  EXPECT_EQ(p.viewer->GetDlgItemText(1426), shownSpan());
}

// A track list loaded without its images: the saved snapshots and observations of the track.
TEST(VerifyTrackUiTest, ASnapshotOnlySetShowsAndAddsWhatTheRunSaved) {
  varnu::test::ScopedDataDir data;
  varnu::test::TempDir dir;
  varnu::test::MessageBoxRecorder boxes;
  Program program;
  CSkyloomDlg& main = program.main;
  const fs::path folder = dir.path() / "tracks" / "t00004";
  fs::create_directories(folder);
  for (int slot = 0; slot < 6; ++slot) {
    QImage image(512, 512, QImage::Format_RGB32);
    image.fill(QColor(slot, 0, 0));
    ASSERT_TRUE(image.save(QString::fromStdString((folder / SnapshotFileName(slot)).string())));
  }
  std::vector<ObsRecord> saved(4);
  const char* names[] = {"A0001", "B0001", "C0001", "C0002"};
  for (int i = 0; i < 4; ++i) SetFieldText(saved[std::size_t(i)].trkSub, names[i]);
  ASSERT_TRUE(WriteObsFile((folder / "observations.obs").string(), saved));
  main.currentTrackListPath = dir.str() + "/list.trk";
  auto placeholder = std::make_unique<ImgFrame>();
  placeholder->SetOwner(&main);
  placeholder->placeholder = true;
  TrackRecord track;
  track.trackNumber = 4;
  placeholder->tracks = {track};
  main.runFrames.push_back(std::move(placeholder));
  StoreSettings(5, 3, true);
  program.window.OpenTrackNavigator()->SendCommand(kVerifyTracks);

  CVerifyTrackDlg* verify = program.window.VerifyTrack();
  ASSERT_NE(verify, nullptr);
  EXPECT_EQ(verify->IsDlgButtonChecked(1204), BST_CHECKED);
  EXPECT_FALSE(verify->GetDlgItem(1204)->IsWindowEnabled());
  EXPECT_EQ(verify->Item<CComboBox>(kStacksCombo)->GetCurSel(), 2);
  EXPECT_FALSE(verify->GetDlgItem(kStacksCombo)->IsWindowEnabled());
  EXPECT_EQ(verify->IsDlgButtonChecked(kAdvanced), BST_UNCHECKED);
  EXPECT_FALSE(verify->GetDlgItem(kAdvanced)->IsWindowEnabled());
  EXPECT_EQ(verify->Item<CComboBox>(kObsCombo)->GetCount(), 3);
  CSnapshotViewerDlg* snapshots = program.window.SnapshotViewer();
  ASSERT_NE(snapshots, nullptr);
  ASSERT_NE(snapshots->Shown(), nullptr);
  EXPECT_TRUE(boxes.boxes().empty()) << boxes.boxes()[0].text;

  // Three observations: the stored records of the third set, under the designations given.
  const int opened = varnu::test::AnswerModal<CLabelADESDlg>(*verify, kAdd, [](CLabelADESDlg& l) {
    l.SetDlgItemText(1290, "S0001");
    l.SendCommand(1002);
  });
  EXPECT_EQ(opened, 1);
  ASSERT_NE(program.window.ObsList(), nullptr);
  const ObsRecordList& records = program.window.ObsList()->Records();
  ASSERT_EQ(records.size(), 2u) << (boxes.boxes().empty() ? "" : boxes.boxes()[0].text);
  for (const ObsRecord& r : records) EXPECT_EQ(FieldText(r.trkSub), "S0001");
  verify->SendCommand(1345);
  EXPECT_EQ(verify->GetDlgItemText(1345), "Resume");
}

// A VizieR reply of the field's catalog stars as UCAC4 rows, every band at the star's magnitude.
std::string FieldVizierReply(const Field& field) {
  std::string reply = varnu::test::kUcac4Head;
  for (const CatalogStar& s : field.catalog.stars)
    reply += PrintfText("%6.3f\t%011.7f\t%+011.7f\t%6.3f\t%6.3f\t%6.3f\t\t\t\t   0.0\t   0.0\n",
                        1.0, s.ra, s.dec, s.magnitude, s.magnitude, s.magnitude);
  while (reply.size() < 9000) reply += "#INFO\tpadding of the reply\n";
  return reply;
}

// Catalog loads of the running program from a loopback VizieR server; the n-th request is
// answered once Answer() has been called n times.
struct HeldVizier {
  explicit HeldVizier(MoverProgram& p) : reply(FieldVizierReply(p.field)) {
    server.server().Post("/viz-bin/asu-tsv",
                         [this](const httplib::Request&, httplib::Response& response) {
                           std::unique_lock lock(mutex);
                           const int number = ++asked;
                           answered.wait(lock, [&] { return answers >= number; });
                           response.set_content(reply, "text/tab-separated-values");
                         });
    server.Start();
    std::ofstream(p.data.path() / "service_hosts.txt")
        << "vizier_server_4=http://127.0.0.1:" << server.port() << "\n";
    StarCatalogSettings s;
    s.online = true;
    s.vizierServer = 4;
    EXPECT_TRUE(SaveStarCatalogSettings(s));
  }
  ~HeldVizier() {
    const std::lock_guard lock(mutex);
    answers = std::numeric_limits<int>::max();
    answered.notify_all();
  }
  void Answer() {
    const std::lock_guard lock(mutex);
    ++answers;
    answered.notify_all();
  }
  int Asked() {
    const std::lock_guard lock(mutex);
    return asked;
  }

  std::string reply;
  std::mutex mutex;
  std::condition_variable answered;
  int asked = 0, answers = 0;
  varnu::test::Loopback<> server;
};

// Verify Tracks while the catalog loads opens the window on the loaded stars.
TEST(VerifyTrackUiTest, VerifyTracksDuringACatalogLoadWaitsForIt) {
  MoverProgram p;
  CSkyloomDlg& main = p.program.main;
  HeldVizier vizier(p);
  const std::size_t stars = main.starCatalog.stars.size();
  main.starCatalog.Clear();
  p.navigator->SendCommand(kLoadStarCatalog);
  ASSERT_TRUE(QTest::qWaitFor([&] { return vizier.Asked() == 1; }, 60000)) << p.Boxes();
  bool openDuringLoad = true;
  QObject call;  // what it has not run yet goes with it
  QMetaObject::invokeMethod(
      &call,
      [&] {
        openDuringLoad = p.Verify() != nullptr;
        vizier.Answer();
      },
      Qt::QueuedConnection);
  CVerifyTrackDlg* verify = p.OpenVerify();
  EXPECT_FALSE(openDuringLoad);
  ASSERT_NE(verify, nullptr) << p.Boxes();
  EXPECT_EQ(main.starCatalog.stars.size(), stars);
  EXPECT_EQ(p.Boxes(), "");
}

// A catalog load replaces the stars a measurement reads: observations asked for during a load
// are measured once it has ended, and no load starts while a measurement runs.
TEST(VerifyTrackUiTest, MeasurementsAndCatalogLoadsTakeTurns) {
  MoverProgram p;
  CSkyloomDlg& main = p.program.main;
  HeldVizier vizier(p);
  StoreSettings(3, 3);
  CVerifyTrackDlg* verify = p.OpenVerify();
  ASSERT_NE(verify, nullptr) << p.Boxes();
  const std::size_t stars = main.starCatalog.stars.size();
  ASSERT_NE(p.program.window.OpenObsList(), nullptr);
  struct Case {
    const char* name;
    bool emptied;  // the catalog cleared before the load
    std::function<void()> ask;
    std::function<bool()> busy;
  };
  const Case cases[] = {
      {"verify window", true, [&] { verify->AddToADESReport(true); },
       [&] { return verify->Busy(); }},
      {"navigator", false,
       [&] {
         p.navigator->List().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
         p.navigator->CreateObservationsCommand();
       },
       [&] { return p.navigator->Busy(); }},
  };
  int loads = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.emptied) main.starCatalog.Clear();
    const std::size_t before = p.Records().size();
    p.navigator->SendCommand(kLoadStarCatalog);
    ++loads;
    ASSERT_TRUE(QTest::qWaitFor([&] { return vizier.Asked() == loads; }, 60000)) << p.Boxes();
    ASSERT_TRUE(main.catalogThread.Busy());
    // The server answers once the main thread has handled what follows the request.
    bool measuringDuringLoad = true;
    QObject call;  // what it has not run yet goes with it
    QMetaObject::invokeMethod(
        &call,
        [&] {
          measuringDuringLoad = c.busy();
          vizier.Answer();
        },
        Qt::QueuedConnection);
    c.ask();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !c.busy() && !main.catalogThread.Busy(); }, 60000));
    EXPECT_FALSE(measuringDuringLoad);
    EXPECT_EQ(main.starCatalog.stars.size(), stars);
    ASSERT_EQ(p.Records().size(), before + 3) << p.Boxes();
    ExpectPartsFromTheStart(
        {p.Records().begin() + static_cast<std::ptrdiff_t>(before), p.Records().end()}, 3);
  }

  // Held before its second part, a measurement keeps every load out.
  verify = p.Verify();  // the navigator's command opened a new one
  ASSERT_NE(verify, nullptr);
  std::atomic<bool> held{false};
  std::promise<void> go;
  verify->SetPartGate([&held, released = go.get_future().share()](std::int32_t part) {
    if (part != 1) return;
    held = true;
    released.wait_for(std::chrono::seconds(60));
  });
  verify->AddToADESReport(true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return held.load(); }, 60000));
  p.boxes.clear();
  EXPECT_FALSE(main.LoadStarCatalog(false));
  EXPECT_FALSE(main.catalogThread.Busy());
  EXPECT_EQ(p.Boxes(), "Processing in progress -- star catalog not (re)loaded\n");
  go.set_value();
  ASSERT_TRUE(p.WaitIdle(verify));
  EXPECT_EQ(p.Records().size(), 9u) << p.Boxes();
  EXPECT_EQ(vizier.Asked(), loads);
  // Once it has delivered, loads start again.
  vizier.Answer();
  EXPECT_TRUE(main.LoadStarCatalog(true));
  EXPECT_EQ(vizier.Asked(), loads + 1);
  EXPECT_EQ(main.starCatalog.stars.size(), stars);
}

// The choices of the window on a set of 25 small frames, stored at every change.
TEST(VerifyTrackUiTest, ObservationCountFollowsAdvancedMode) {
  varnu::test::ScopedDataDir data;
  varnu::test::TempDir dir;
  constexpr int kMany = 25, kSide = 16;
  CSkyloomDlg main;
  ComputeDevice device{nullptr};
  ASSERT_TRUE(device.Init(std::uint64_t(kMany) * kSide * kSide * 2, kMany, kSide, kSide, true));
  const auto paths = WriteFitsFrames(
      dir.str(), std::vector<std::uint16_t>(std::size_t(kMany) * kSide * kSide, 1000),
      {kMany, kSide});
  for (int k = 0; k < kMany; ++k) {
    auto frame = std::make_unique<ImgFrame>();
    frame->AttachDevice(&device);
    ASSERT_EQ(frame->LoadFits(paths[k], k), ImgFrame::kLoaded);
    main.runFrames.push_back(std::move(frame));
  }
  StoreSettings(3, 3);
  CVerifyTrackDlg dlg(main, {}, nullptr);
  ASSERT_TRUE(dlg.Create());
  auto* obs = dlg.Item<CComboBox>(kObsCombo);
  EXPECT_EQ(obs->GetCount(), 3);
  EXPECT_EQ(obs->GetLBText(0), "1 observation");
  EXPECT_EQ(obs->GetLBText(2), "3 observations");
  struct Step {
    bool advanced;
    int count, selected;
  };
  for (const Step s : {Step{true, kMany, kMany - 1}, Step{false, 3, 2}}) {
    dlg.SendCommand(kAdvanced);
    EXPECT_EQ(dlg.IsDlgButtonChecked(kAdvanced), s.advanced ? BST_CHECKED : BST_UNCHECKED);
    EXPECT_EQ(obs->GetCount(), s.count);
    EXPECT_EQ(obs->GetCurSel(), s.selected);
    EXPECT_EQ(Stored().advancedMode, s.advanced ? 1 : 0);
    EXPECT_EQ(Stored().observations, s.selected + 1);
  }
  obs->SetCurSel(0);
  dlg.SendCommand(kObsCombo, CBN_SELCHANGE);
  EXPECT_EQ(Stored().observations, 1);
  auto* photometry = dlg.Item<CComboBox>(kPhotometryCombo);
  EXPECT_EQ(photometry->GetCurSel(), 1);
  photometry->SetCurSel(0);
  dlg.SendCommand(kPhotometryCombo, CBN_SELCHANGE);
  EXPECT_EQ(Stored().substackPhotometry, 0);
  EXPECT_EQ(dlg.Item<CComboBox>(kStacksCombo)->GetCount(), kMany);
  EXPECT_EQ(dlg.Item<CComboBox>(1348)->GetCurSel(), 7);
  // Without a current track the buttons do nothing.
  dlg.SendCommand(1341);
  dlg.SendCommand(1054);
  EXPECT_EQ(dlg.CurrentTrack(), nullptr);
  dlg.DestroyWindow();
  main.runFrames.clear();
}

}  // namespace
