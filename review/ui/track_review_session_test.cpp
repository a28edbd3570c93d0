// A user's whole road through track review: a plate-solved set added in the image manager, an
// interactive synthetic-tracker run with its windows answered by their controls, the navigator
// on the found track, its track file saved and loaded back with its images.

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
#include "review/track_positions.h"
#include "review/ui/track_navigator_dlg.h"
#include "shell/ui/test_program.h"
#include "tests/loopback_server.h"
#include "tests/test_support.h"
#include "tracker/sky_scene_test_set.h"
#include "tracker/synthetic_fits_set.h"
#include "tracker/ui/config_tracker_adaptive_dlg.h"
#include "tracker/ui/min_threshold_dlg.h"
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
        [&] { return manager->entries().size() == files.size() && !manager->IsAdding(); }, 20000));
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

// A left click in the middle of a row of the list.
void ClickRow(CMyTrkListCtrl& list, int row) {
  auto* tree = qobject_cast<QTreeWidget*>(list.GetWidget());
  ASSERT_NE(tree, nullptr);
  QTreeWidgetItem* item = tree->topLevelItem(row);
  ASSERT_NE(item, nullptr);
  tree->scrollToItem(item);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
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
  ClickRow(navigator->List(), 0);
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return viewer->centreX == top->X && viewer->centreY == top->Y; }, 5000))
      << viewer->centreX << ", " << viewer->centreY;
  EXPECT_EQ(navigator->GetSelectedTrack(), top);
  EXPECT_TRUE(
      SaveSideBySide(*viewer, *navigator, VARNU_TEST_BIN_DIR "/review_shots/navigator_viewer.png"));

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
  const std::optional<TwoBodyInstant> at = TwoBodyInstantAt(static_cast<std::int64_t>(seconds));
  if (!r || !at) return {};
  const OrbitRecordPosition p = r->ComputePosition(at->date, at->sunDistance, at->sunLongitude);
  return {p.ra, p.dec};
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

TEST(TrackReviewSessionUiTest, KnownMoverIsMarkedWithItsDesignationAndItsObservationsDownloaded) {
  Session s;
  const std::string line = OppositionAsteroidLine();
  varnu::test::WriteFileBytes(s.data.path() / "MPCORB.DAT",
                              std::vector<unsigned char>(line.begin(), line.end()));
  KnownObjectSettings known;
  SetDefaultKnownObjectSettings(known);
  known.precisePositions = 0;
  ASSERT_TRUE(SaveKnownObjectSettings(known));

  // The asteroid where its elements put it, frame by frame; an unknown mover crosses the other
  // way at the same speed.
  SkyScene scene;
  const SkyPosition centre = OrbitPosition(line, kSetStart + 600.0);
  std::vector<std::pair<double, double>> path;
  for (int k = 0; k < scene.frames; ++k)
    path.push_back(
        PlatePixel(centre, OrbitPosition(line, kSetStart + k * scene.interval + 30.0), scene.size));
  const double dx = (path.back().first - path.front().first) / (scene.frames - 1);
  const double dy = (path.back().second - path.front().second) / (scene.frames - 1);
  const double speed = std::hypot(dx, dy) / (scene.interval / 60.0);  // "/min at 1"/px
  ASSERT_GT(speed, 0.3);
  ASSERT_LT(speed, 1.0);
  const MovingSource asteroid{path.front().first, path.front().second, dx, dy, 9.0};
  const MovingSource unknown{path.front().first + 10 * dx + 25, path.front().second + 10 * dy + 30,
                             -dx, -dy, 9.0};
  scene.sources = {asteroid, unknown};
  s.AddImages(scene, centre.ra, centre.dec);
  s.RunTracker(speed * 0.6, speed * 1.4);

  CTrackNavigatorDlg* navigator = s.Navigator();
  ASSERT_NE(navigator, nullptr);
  s.boxes.clear();
  navigator->SendCommand(32828);  // Load Known Objects...
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return !navigator->Busy() && !navigator->KnownObjectMatch().Objects().empty() &&
               !s.program.main.Mpcorb().IsComputingPositions();
      },
      60000))
      << s.Boxes();
  QTest::qWait(50);  // the done message refreshes the list
  CMyTrkListCtrl& list = navigator->List();
  const int knownRow = RowNear(list, asteroid.x + 5 * dx, asteroid.y + 5 * dy) >= 0
                           ? RowNear(list, asteroid.x + 5 * dx, asteroid.y + 5 * dy)
                           : RowNear(list, asteroid.x, asteroid.y);
  const int unknownRow = RowNear(list, unknown.x + 5 * -dx, unknown.y + 5 * -dy) >= 0
                             ? RowNear(list, unknown.x + 5 * -dx, unknown.y + 5 * -dy)
                             : RowNear(list, unknown.x, unknown.y);
  ASSERT_GE(knownRow, 0);
  ASSERT_GE(unknownRow, 0);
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
  server.server().Get(
      "/mpc/recipe_download_obs_regular2.txt", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<SLASH=%2F><SPACE=%20>https://mpc.example/obs?o=XXX\n", "text/plain");
      });
  server.server().Get("/obs", [&](const httplib::Request& req, httplib::Response& res) {
    asked = req.get_param_value("o");
    if (failing) {
      res.status = 500;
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
  EXPECT_EQ(s.boxes.boxes()[0].text, "Download failed");
}

}  // namespace
