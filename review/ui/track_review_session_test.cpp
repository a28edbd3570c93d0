// A user's whole road through track review: a plate-solved set added in the image manager, an
// interactive synthetic-tracker run with its windows answered by their controls, the navigator
// on the found track, its track file saved and loaded back with its images; known objects
// matched, and the unknown mover verified into the observation list and its 80-column report.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "foundation/paths.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "orbits/known_object_settings.h"
#include "orbits/mpcorb.h"
#include "orbits/mpcorb_line.h"
#include "orbits/mpcorb_line_fixture.h"
#include "orbits/two_body_positions.h"
#include "platform/ui/choosers.h"
#include "reports/existing_observations.h"
#include "reports/ui/existing_observations_dlg.h"
#include "reports/ui/label_ades_dlg.h"
#include "reports/ui/obs_list_ades_dlg.h"
#include "review/track_positions.h"
#include "review/ui/track_navigator_dlg.h"
#include "review/ui/verify_track_dlg.h"
#include "shell/ui/test_program.h"
#include "tests/loopback_server.h"
#include "tests/modal_answer.h"
#include "tests/mpc80_checker.h"
#include "tests/test_paths.h"
#include "tests/test_support.h"
#include "tests/track_list_click.h"
#include "tracker/sky_scene_test_set.h"
#include "tracker/synthetic_fits_set.h"
#include "tracker/ui/config_tracker_adaptive_dlg.h"
#include "tracker/ui/min_threshold_dlg.h"
#include "viewer/ui/blink_stacks_dlg.h"
#include "viewer/ui/img_viewer_dlg.h"

namespace {

using namespace platform::ui;
using varnu::test::MessageBoxRecorder;
using varnu::test::ScopedDataDir;
using varnu::test::TempDir;
using Rows = std::vector<std::vector<std::string>>;

constexpr int kRunTracker = 32784, kLoadTracksWithImages = 32833;
constexpr int kAddImages = 32962, kSaveTracks = 32830, kComputeConfidence = 33223;
constexpr int kConfidenceColumn = 12;
constexpr int kBalanced = 1647, kLimitSpeed = 1213, kSpeedMin = 1211, kSpeedMax = 1212;
constexpr int kOkButton = 1002;

// One main-belt mover at 1"/px over the 11 frames 2 minutes apart that a run needs: 1.1 px
// per frame, 0.56 "/min.
SkyScene OneMover() {
  SkyScene scene;
  scene.sources = {MovingSource{50.0, 68.0, 1.0, -0.5, 8.0}};
  return scene;
}

// A left click on a button of a window, near its left end where a check box has its box.
void Click(CDialog& dlg, int id) {
  CWnd* button = dlg.GetDlgItem(id);
  ASSERT_NE(button, nullptr) << id;
  QWidget* widget = button->GetWidget();
  QTest::mouseClick(widget, Qt::LeftButton, {},
                    QPoint(std::min(8, widget->width() / 2), widget->height() / 2));
}

struct Session {
  ScopedDataDir data;
  TempDir dir;
  MessageBoxRecorder boxes;
  Program program;
  std::optional<std::string> chosen;
  ChooserHandler previous = SetChooserHandler([this](const ChooserRequest&) { return chosen; });
  std::vector<std::pair<std::string, std::vector<unsigned char>>> images;  // as written
  ~Session() { SetChooserHandler(previous); }

  std::string SetFolder() const { return dir.str() + "/set"; }
  bool ImagesUnchanged() const {
    for (const auto& [path, bytes] : images)
      if (varnu::test::ReadFileBytes(path) != bytes) return false;
    return !images.empty();
  }

  // Add Images, its file dialog answered with the frames of scene on a plate centred at ra, dec.
  void AddImages(const SkyScene& scene, double ra = 150.0, double dec = 20.0) {
    std::filesystem::create_directories(SetFolder());
    FitsFramesLayout layout{scene.frames, scene.size, scene.interval};
    layout.ra = ra;
    layout.dec = dec;
    const std::vector<std::string> files =
        WriteFitsFrames(SetFolder(), SkyScenePixels(scene), layout);
    for (const std::string& f : files) images.emplace_back(f, varnu::test::ReadFileBytes(f));
    CImageManagerDlg* manager = program.window.ImageManager();
    ASSERT_NE(manager, nullptr);
    manager->seams().chooseImageFiles = [files](CImageManagerDlg&) { return files; };
    manager->SendCommand(kAddImages);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return manager->entries().size() == files.size() && !manager->IsAdding(); }, 60000));
  }

  // The run's windows as a user answers them: Balanced sensitivity, then the speed limited to
  // min..max "/min; each by its controls, then OK.
  void RunTracker(double speedMin, double speedMax) {
    const CDialog *threshold = nullptr, *search = nullptr;  // each window once
    int windows = 0;
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* dlg = dynamic_cast<CDialog*>(CWnd::FromWidget(w));
        if (!dlg || !dlg->IsModal()) continue;
        if (dynamic_cast<CMinThresholdDlg*>(dlg) && std::exchange(threshold, dlg) != dlg) {
          ++windows;
          Click(*dlg, kBalanced);
          Click(*dlg, kOkButton);
        } else if (dynamic_cast<CConfigTrackerAdaptiveDlg*>(dlg) &&
                   std::exchange(search, dlg) != dlg) {
          ++windows;
          if (!dlg->IsDlgButtonChecked(kLimitSpeed)) Click(*dlg, kLimitSpeed);
          dlg->SetDlgItemText(kSpeedMin, std::to_string(speedMin));
          dlg->SetDlgItemText(kSpeedMax, std::to_string(speedMax));
          Click(*dlg, kOkButton);
        }
      }
    });
    answerer.start(20);
    program.window.SendCommand(kRunTracker);
    ASSERT_TRUE(QTest::qWaitFor([&] { return RunEnded() && Navigator(); }, 120000)) << Boxes();
    EXPECT_EQ(windows, 2);
  }

  bool RunEnded() {
    CSkyloomDlg& m = program.main;
    return !m.runActive && m.slices.AllDone() && m.finishThread.Started() && !m.finishThread.Busy();
  }
  CTrackNavigatorDlg* Navigator() {
    CTrackNavigatorDlg* n = program.window.TrackNavigator();
    return n && n->IsWindow() && !n->Busy() && n->List().GetItemCount() > 0 ? n : nullptr;
  }
  std::string Boxes() const {
    std::string texts;
    for (const auto& b : boxes.boxes()) texts += "box: " + b.text + "\n";
    return texts;
  }
};

Rows RowTexts(CMyTrkListCtrl& list) {
  Rows rows;
  for (int r = 0; r < list.GetItemCount(); ++r) {
    rows.emplace_back();
    for (int c = 0; c < list.GetColumnCount(); ++c) rows.back().push_back(list.GetItemText(r, c));
  }
  return rows;
}

// The navigator moved to the viewer's right and both windows drawn into one picture.
bool SaveSideBySide(CImgViewerDlg& viewer, CTrackNavigatorDlg& navigator, const std::string& path) {
  const Rect at = viewer.GetWindowRect();
  const Rect size = navigator.GetWindowRect();
  navigator.MoveWindow(at.right, at.top, size.Width(), size.Height());
  QApplication::processEvents();
  const QImage left = viewer.GetWidget()->grab().toImage();
  const QImage right = navigator.GetWidget()->grab().toImage();
  QImage both(left.width() + right.width(), std::max(left.height(), right.height()),
              QImage::Format_RGB32);
  both.fill(Qt::white);
  QPainter painter(&both);
  painter.drawImage(0, 0, left);
  painter.drawImage(left.width(), 0, right);
  painter.end();
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  return both.save(QString::fromStdString(path));
}

TEST(TrackReviewSessionUiTest, AFoundMoverIsShownSavedAndLoadedBackWithItsImages) {
  const SkyScene scene = OneMover();
  const MovingSource& mover = scene.sources[0];
  Session s;
  s.AddImages(scene);
  constexpr double kSlowest = 0.3, kFastest = 0.9;  // arcseconds per minute
  s.RunTracker(kSlowest, kFastest);

  // The top row is the mover: where it was at mid-run, where the search stacks, and on every
  // frame within a step of the search's motion grid.
  CTrackNavigatorDlg* navigator = s.Navigator();
  ASSERT_NE(navigator, nullptr);
  const TrackRecord* top = navigator->List().TrackAt(0);
  ASSERT_NE(top, nullptr);
  std::vector<FrameTime> times;
  for (int k = 0; k < scene.frames; ++k) times.push_back({k * scene.interval, 60.0});
  const std::vector<TrackPositionRow> path = TrackPositionRows(*top, times, nullptr, {});
  ASSERT_EQ(path.size(), times.size());
  for (int k = 0; k < scene.frames; ++k) {
    SCOPED_TRACE(k);
    const double off =
        std::hypot(path[k].x - mover.x - k * mover.dx, path[k].y - mover.y - k * mover.dy);
    EXPECT_LE(off, k == scene.frames / 2 ? 2.0 : 3.0) << path[k].x << ", " << path[k].y;
  }

  // Every row moves within the speeds searched.
  for (int row = 0; row < navigator->List().GetItemCount(); ++row) {
    const double speed = std::stod(navigator->List().GetItemText(row, 1));
    EXPECT_TRUE(speed >= kSlowest && speed <= kFastest) << row << ": " << speed;
  }

  // Compute Confidence: the mover stands out from the rows that noise made.
  navigator->SendCommand(kComputeConfidence);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !navigator->Busy(); }, 60000)) << s.Boxes();
  const std::string topClass = navigator->List().GetItemText(0, kConfidenceColumn);
  EXPECT_TRUE(topClass == "High" || topClass == "Med") << topClass;
  for (int row = 1; row < navigator->List().GetItemCount(); ++row)
    EXPECT_LT(navigator->List().TrackAt(row)->confidenceClass, top->confidenceClass) << row;

  // A click on it centres the viewer there.
  CImgViewerDlg* viewer = s.program.window.ImageViewer();
  ASSERT_NE(viewer, nullptr);
  ASSERT_FALSE(viewer->centreX == top->X && viewer->centreY == top->Y);
  varnu::test::ClickRow(navigator->List(), 0);
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return viewer->centreX == top->X && viewer->centreY == top->Y; }, 60000))
      << viewer->centreX << ", " << viewer->centreY;
  EXPECT_EQ(navigator->GetSelectedTrack(), top);
  EXPECT_TRUE(SaveSideBySide(*viewer, *navigator,
                             (varnu::test::BinDir() + "/review_shots/navigator_viewer.png")));

  // Save Tracks..., the name typed without its extension, into the set's output folder.
  const Rows found = RowTexts(navigator->List());
  const std::string outputs = s.SetFolder() + "_o";
  std::filesystem::create_directories(outputs);
  s.boxes.clear();
  s.chosen = outputs + "/tracks";
  navigator->SendCommand(kSaveTracks);
  ASSERT_TRUE(std::filesystem::is_regular_file(outputs + "/tracks.trk")) << s.Boxes();
  ASSERT_EQ(s.boxes.boxes().size(), 1u);
  EXPECT_EQ(s.boxes.boxes()[0].text, "Save OK");

  // Load Tracks with FITS Images, the file dialog answered with that file.
  s.boxes.clear();
  s.chosen = outputs + "/tracks.trk";
  s.program.window.SendCommand(kLoadTracksWithImages);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return s.program.main.runMode == 10 && s.RunEnded() && s.Navigator(); }, 60000))
      << s.Boxes();
  EXPECT_EQ(s.program.window.ImageManager()->entries().size(), std::size_t(scene.frames));
  EXPECT_EQ(RowTexts(s.Navigator()->List()), found);
  EXPECT_EQ(s.Boxes(), "");
  EXPECT_TRUE(s.ImagesUnchanged());
}

// A main-belt asteroid on a circular orbit in the ecliptic, at opposition on the set's night.
std::string OppositionAsteroidLine() {
  using varnu::test::MpcorbLine;
  return MpcorbLine({{1, "12345"},
                     {9, " 9.00"},
                     {15, " 0.15"},
                     {21, "K239D"},
                     {27, "123.05000"},
                     {38, "  0.00000"},
                     {49, "  0.00000"},
                     {60, "  0.00000"},
                     {71, "0.0001000"},
                     {81, " 0.22215000"},
                     {93, "  2.7000000"},
                     {151, "MPCLINUX"},
                     {167, " (12345) Testia"}});
}

constexpr std::int64_t kSetStart = 1709323200;  // 2024-03-01 20:00:00 UTC, the set's first frame

SkyPosition OrbitPosition(const std::string& line, double seconds) {
  std::optional<OrbitRecord> r = ParseMpcorbRecord(line, kElementsMpcorb);
  if (!r) return {};
  ComputeTwoBodyPositions({&*r, 1}, seconds);
  return {r->computedRa, r->computedDec};
}

// Gnomonic pixel (0-based) of the frames' plate: 1"/px, north up, east left, centre at size/2.
std::pair<double, double> PlatePixel(SkyPosition centre, SkyPosition p, int size) {
  const double d2r = M_PI / 180.0;
  const double dra = (p.ra - centre.ra) * d2r, dec = p.dec * d2r, dec0 = centre.dec * d2r;
  const double cosc =
      std::sin(dec0) * std::sin(dec) + std::cos(dec0) * std::cos(dec) * std::cos(dra);
  const double xi = std::cos(dec) * std::sin(dra) / cosc / d2r;
  const double eta =
      (std::cos(dec0) * std::sin(dec) - std::sin(dec0) * std::cos(dec) * std::cos(dra)) / cosc /
      d2r;
  return {size / 2 - xi * 3600.0 - 1.0, size / 2 + eta * 3600.0 - 1.0};
}

// The sky position of a pixel of that plate.
SkyPosition PlateSky(SkyPosition centre, double x, double y, int size) {
  const double d2r = M_PI / 180.0;
  const double xi = (size / 2 - 1.0 - x) / 3600.0 * d2r, eta = (y + 1.0 - size / 2) / 3600.0 * d2r;
  const double dec0 = centre.dec * d2r;
  const double dec = std::atan2(std::sin(dec0) + eta * std::cos(dec0),
                                std::hypot(xi, std::cos(dec0) - eta * std::sin(dec0)));
  const double ra = centre.ra * d2r + std::atan2(xi, std::cos(dec0) - eta * std::sin(dec0));
  return {ra / d2r, dec / d2r};
}

int RowNear(CMyTrkListCtrl& list, double x, double y) {
  int best = -1;
  double nearest = 6.0;
  for (int r = 0; r < list.GetItemCount(); ++r) {
    const TrackRecord* t = list.TrackAt(r);
    const double d = std::hypot(t->X - x, t->Y - y);
    if (d < nearest) {
      nearest = d;
      best = r;
    }
  }
  return best;
}

// The asteroid of the database line where its elements put it, frame by frame, and an unknown
// mover crossing the other way at the same speed; the run over them and Load Known Objects.
struct TwoMovers {
  SkyScene scene;
  SkyPosition centre;
  MovingSource asteroid, unknown;
  int knownRow = -1, unknownRow = -1;
};

int RowOf(CMyTrkListCtrl& list, const MovingSource& m) {
  const int middle = RowNear(list, m.x + 5 * m.dx, m.y + 5 * m.dy);
  return middle >= 0 ? middle : RowNear(list, m.x, m.y);
}

void RunTwoMoversAndMatch(Session& s, TwoMovers& set) {
  const std::string line = OppositionAsteroidLine();
  varnu::test::WriteFileBytes(s.data.path() / "MPCORB.DAT",
                              std::vector<unsigned char>(line.begin(), line.end()));
  KnownObjectSettings known;
  SetDefaultKnownObjectSettings(known);
  known.precisePositions = 0;
  ASSERT_TRUE(SaveKnownObjectSettings(known));

  SkyScene& scene = set.scene;
  set.centre = OrbitPosition(line, kSetStart + 600.0);
  std::vector<std::pair<double, double>> path;
  for (int k = 0; k < scene.frames; ++k)
    path.push_back(PlatePixel(
        set.centre, OrbitPosition(line, kSetStart + k * scene.interval + 30.0), scene.size));
  const double dx = (path.back().first - path.front().first) / (scene.frames - 1);
  const double dy = (path.back().second - path.front().second) / (scene.frames - 1);
  const double speed = std::hypot(dx, dy) / (scene.interval / 60.0);  // "/min at 1"/px
  ASSERT_GT(speed, 0.3);
  ASSERT_LT(speed, 1.0);
  set.asteroid = {path.front().first, path.front().second, dx, dy, 9.0};
  set.unknown = {path.front().first + 10 * dx + 25, path.front().second + 10 * dy + 30, -dx, -dy,
                 9.0};
  scene.sources = {set.asteroid, set.unknown};
  ASSERT_NO_FATAL_FAILURE(s.AddImages(scene, set.centre.ra, set.centre.dec));
  ASSERT_NO_FATAL_FAILURE(s.RunTracker(speed * 0.6, speed * 1.4));

  CTrackNavigatorDlg* navigator = s.Navigator();
  ASSERT_NE(navigator, nullptr);
  s.boxes.clear();
  navigator->SendCommand(32828);  // Load Known Objects...
  // The match's done message comes after the busy flag clears; it refreshes the list.
  const auto matchListed = [&] {
    CMyTrkListCtrl& list = navigator->List();
    for (int row = 0; row < list.GetItemCount(); ++row)
      if (list.GetItemText(row, 6) != "---") return true;
    return false;
  };
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return !navigator->Busy() && !navigator->KnownObjectMatch().Objects().empty() &&
               !s.program.main.Mpcorb().IsComputingPositions() && matchListed();
      },
      60000))
      << s.Boxes();
  QCoreApplication::processEvents();  // what the done message posted
  set.knownRow = RowOf(navigator->List(), set.asteroid);
  set.unknownRow = RowOf(navigator->List(), set.unknown);
  ASSERT_GE(set.knownRow, 0);
  ASSERT_GE(set.unknownRow, 0);
}

TEST(TrackReviewSessionUiTest, KnownMoverIsMarkedWithItsDesignationAndItsObservationsDownloaded) {
  Session s;
  TwoMovers set;
  ASSERT_NO_FATAL_FAILURE(RunTwoMoversAndMatch(s, set));
  CTrackNavigatorDlg* navigator = s.Navigator();
  CMyTrkListCtrl& list = navigator->List();
  const int knownRow = set.knownRow, unknownRow = set.unknownRow;
  // The number text as the database line has it, in its column.
  EXPECT_EQ(list.GetItemText(knownRow, 6), " (12345)");
  EXPECT_EQ(list.GetItemText(knownRow, 7), "Testia");
  EXPECT_LT(std::stod(list.GetItemText(knownRow, 8)), 1.5);  // arcminutes
  EXPECT_EQ(list.GetItemText(unknownRow, 6), "---");
  EXPECT_EQ(s.Boxes(), "");

  // Download Observations: the recipe from the program's server, the request to the MPC host.
  varnu::test::Loopback<> server;
  std::string asked;
  bool failing = false;
  server.server().Get("/mpc/recipe_download_obs_regular2.txt", [](const httplib::Request&,
                                                                  httplib::Response& res) {
    res.set_content("recipe_version=1000000\n<SLASH=%2F><SPACE=%20>https://127.0.0.1/obs?o=XXX\n",
                    "text/plain");
  });
  server.server().Get("/obs", [&](const httplib::Request& req, httplib::Response& res) {
    asked = req.get_param_value("o");
    if (failing) {
      res.status = 404;
      return;
    }
    res.set_content(
        "     K12345  C2024 03 01.00000 10 00 00.00 +10 00 00.0          18.0 V      500\r\n",
        "text/plain");
  });
  server.Start();
  const std::string hosts =
      "update_service=" + server.Url("") + "\nminor_planet_center=" + server.Url("") + "\n";
  varnu::test::WriteFileBytes(s.data.path() / "service_hosts.txt",
                              std::vector<unsigned char>(hosts.begin(), hosts.end()));
  const auto download = [&](int row) {
    navigator->ShowTrack(true, row);
    s.boxes.clear();
    list.SendCommand(32857);
    s.program.main.ExistingObservations().Wait();
    QTest::qWait(50);
  };
  download(knownRow);
  EXPECT_EQ(asked, "12345");
  CExistingObservationsDlg* form = s.program.window.ExistingObservations();
  ASSERT_NE(form, nullptr) << s.Boxes();
  EXPECT_NE(form->Text().find("K12345  C2024 03 01.00000"), std::string::npos) << form->Text();

  download(unknownRow);
  ASSERT_EQ(s.boxes.boxes().size(), 1u);
  EXPECT_EQ(s.boxes.boxes()[0].text, "The specified track is not associated with a known object");

  failing = true;
  download(knownRow);
  ASSERT_EQ(s.boxes.boxes().size(), 1u) << s.Boxes();
  EXPECT_EQ(s.boxes.boxes()[0].text, "Download failed: 127.0.0.1 answered with status 404");
}

// The stars of the scene as a loaded catalog has them, at their true positions.
void LoadSceneStars(CSkyloomDlg& main, const SkyScene& scene, SkyPosition centre) {
  std::mt19937 random(scene.seed);
  for (const sky_scene_detail::Star& star : sky_scene_detail::PlaceStars(scene, random)) {
    const SkyPosition at = PlateSky(centre, star.x, star.y, scene.size);
    const double flux = star.peak * 2.0 * M_PI * scene.sigma * scene.sigma;
    main.starCatalog.AddStar(
        "s", {}, at.ra, at.dec, 25.0 - 2.5 * std::log10(flux), {}, 0,
        kStarFromCatalog | kStarInMagnitudeLimits | kStarGenericMagnitudeUsable);
  }
  main.starCatalog.RebuildLists();
  main.starCatalog.settings.valid = true;
}

TEST(TrackReviewSessionUiTest, UnknownMoverIsVerifiedAndReportedInTheEightyColumnFormat) {
  Session s;
  TwoMovers set;
  ASSERT_NO_FATAL_FAILURE(RunTwoMoversAndMatch(s, set));
  LoadSceneStars(s.program.main, set.scene, set.centre);
  const MovingSource& mover = set.unknown;
  const auto truth = [&](double frame) {
    return std::pair{mover.x + frame * mover.dx, mover.y + frame * mover.dy};
  };

  // Verify Tracks on the selected row: the default three stacks, consecutive parts of the set,
  // each centred where the mover is in its middle.
  CTrackNavigatorDlg* navigator = s.Navigator();
  varnu::test::ClickRow(navigator->List(), set.unknownRow);
  ASSERT_EQ(navigator->GetSelectedTrack(), navigator->List().TrackAt(set.unknownRow));
  navigator->SendCommand(32879);
  CVerifyTrackDlg* verify = s.program.window.VerifyTrack();
  CBlinkStacksDlg* blink = s.program.window.BlinkStacks();
  ASSERT_NE(verify, nullptr) << s.Boxes();
  ASSERT_NE(blink, nullptr);
  const std::vector<BlinkStack>& stacks = blink->Stacks();
  ASSERT_EQ(stacks.size(), 3u);
  int next = 0;
  for (const BlinkStack& stack : stacks) {
    SCOPED_TRACE(stack.firstImage);
    EXPECT_EQ(stack.firstImage, next);
    EXPECT_GT(stack.imageCount, 0);
    next = stack.firstImage + stack.imageCount;
    const auto [x, y] = truth(stack.firstImage + (stack.imageCount - 1) / 2.0);
    EXPECT_LE(std::hypot(stack.x - x, stack.y - y), 2.5) << stack.x << ", " << stack.y;
  }
  EXPECT_EQ(next, set.scene.frames);

  // Add Observations, named in the designation window: three records at the mover.
  const int opened = varnu::test::AnswerModal<CLabelADESDlg>(*verify, 1310, [](CLabelADESDlg& l) {
    l.SetDlgItemText(1290, "U0001");
    l.SendCommand(kOkButton);
  });
  EXPECT_EQ(opened, 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !verify->Busy(); }, 60000));
  CObsListADESDlg* obsList = s.program.window.ObsList();
  ASSERT_NE(obsList, nullptr) << s.Boxes();
  EXPECT_EQ(obsList->GetWindowText(), "Observations -- All Targets");
  ASSERT_EQ(obsList->Records().size(), 3u) << s.Boxes();
  for (const ObsRecord& r : obsList->Records()) {
    SCOPED_TRACE(r.firstIndex);
    EXPECT_EQ(FieldText(r.trkSub), "U0001");
    const auto [x, y] = truth((r.firstIndex + r.lastIndex) / 2.0);
    EXPECT_LE(std::hypot(r.x - x, r.y - y), 1.5) << r.x << ", " << r.y;
    const SkyPosition at = PlateSky(set.centre, x, y, set.scene.size);
    EXPECT_LE(std::hypot((r.ra - at.ra) * std::cos(at.dec * M_PI / 180.0), r.dec - at.dec) * 3600,
              1.5);
  }

  // MPC Report (80 column): every line in the published format, one per record.
  s.program.main.observatory.mpcCode = "C51";
  s.program.main.activeObservatoryFlag = true;
  obsList->SendCommand(32895);
  const auto bytes = varnu::test::ReadFileBytes(s.data.path() / "observations_mpc1992.txt");
  const std::string text(bytes.begin(), bytes.end());
  const std::vector<std::string> problems = mpc80::CheckReport(text, true);
  EXPECT_TRUE(problems.empty()) << problems.front() << "\n" << text;
  int lines = 0;
  for (std::size_t at = text.find("U0001"); at != std::string::npos;
       at = text.find("U0001", at + 1))
    ++lines;
  EXPECT_EQ(lines, 3) << text;
}

}  // namespace
