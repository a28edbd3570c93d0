// As a user: the monitor queue watches an empty folder, two nights are copied into it one after
// the other and the queue runs the real automatic run on each (plate-solved by the local
// service); the dataset navigator then lists both nights and the track viewer shows their
// tracks. Two whole automatic runs make this test take a minute or so.

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QWidget>
#include <filesystem>
#include <fstream>

#include "astrometry/plate_solve_test_service.h"
#include "review/dataset_entry.h"
#include "review/express_mode_settings.h"
#include "review/monitor_queue_settings.h"
#include "review/ui/dataset_navigator_dlg.h"
#include "review/ui/monitor_queue_dlg.h"
#include "review/ui/track_viewer_dlg.h"
#include "shell/ui/test_program.h"
#include "tests/test_paths.h"
#include "tests/test_support.h"
#include "tests/window_shot.h"
#include "tools/sample_night/sample_night.h"
#include "tracker/eval_images_settings.h"

namespace {

namespace fs = std::filesystem;
using platform::ui::LVIS_SELECTED;
using varnu::test::RealSolveService;

constexpr const char* kSolveField = "/usr/bin/solve-field";
constexpr int kMonitorQueue = 33910, kMonitorStart = 33912;
constexpr int kNavigator = 33674, kRootEdit = 1132, kLoad = 33675;
constexpr int kStateColumn = 2;
constexpr int kFwhmColumn = 5, kLimMagColumn = 6, kKnownColumn = 7, kUnknownColumn = 8;
constexpr int kRunLimitMs = 600000;

bool Installed() {
  return fs::exists(kSolveField) && fs::exists(kTycho2IndexFile) && RealSolveService::Built() &&
         fs::exists(varnu::test::BinDir() + "/bin/varnu");
}

struct Season {
  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  varnu::test::TempDir dir;
  RealSolveService service{dir.path() / "service", kSolveField};
  fs::path watched = dir.path() / "watched";
  std::optional<SampleNight> night;
  std::string error;

  Season() {
    SampleNightOptions options;
    options.solveServiceUrl = "http://127.0.0.1:" + std::to_string(service.port());
    options.solveUser = "observer";
    options.solvePasswordFile = (dir.path() / "service" / "pw").string();
    night = WriteSampleNight(dir.path() / "night", options, error);
    if (!night || !WriteSampleDataFolder(*night, options, error)) return;
    // The evaluation step measures the frames' star size and limiting magnitude.
    ExpressModeSettings express;
    LoadExpressModeSettings(express);
    express.evalImages = true;
    SaveExpressModeSettings(express);
    EvalImagesSettings eval = LoadEvalImagesSettings();
    eval.Update_FITS_Header = true;
    eval.Allow_Abort = false;
    SaveEvalImagesSettings(eval);
    fs::create_directories(watched);
    review::MonitorQueueSettings queue;
    queue.watchedFolder = watched.string();
    queue.readyDelay = 1;
    review::SaveMonitorQueueSettings(queue);
  }

  // The night's frames copied in as a camera would write them, one file after the other.
  void CopyNight(const std::string& name) const {
    const fs::path to = watched / name;
    fs::create_directories(to);
    for (const std::string& frame : night->frames)
      fs::copy_file(frame, to / fs::path(frame).filename());
  }
};

std::string StateOf(CMonitorQueueDlg& monitor, int row) {
  return row < monitor.List().GetItemCount() ? monitor.List().GetItemText(row, kStateColumn) : "";
}

void SaveSideBySide(QWidget& left, QWidget& right, const char* name) {
  const QPixmap a = left.grab(), b = right.grab();
  QImage both(a.width() + b.width(), std::max(a.height(), b.height()), QImage::Format_RGB32);
  both.fill(Qt::white);
  QPainter painter(&both);
  painter.drawPixmap(0, 0, a);
  painter.drawPixmap(a.width(), 0, b);
  painter.end();
  QLabel label;
  label.setPixmap(QPixmap::fromImage(both));
  label.resize(both.size());
  EXPECT_TRUE(varnu::test::SaveWindowShot(label, name));
}

}  // namespace

TEST(DatasetReviewScenarioUiTest, TheQueueRunsEachNewNightAndTheNavigatorReviewsThem) {
  if (!Installed()) GTEST_SKIP() << "needs solve-field, the Tycho-2 index files and the programs";
  Season s;
  ASSERT_TRUE(s.night) << s.error;
  ASSERT_TRUE(s.error.empty()) << s.error;
  Program p;
  p.window.SetDatasetProgram(varnu::test::BinDir() + "/bin/varnu");
  p.window.SendCommand(kMonitorQueue);
  CMonitorQueueDlg* monitor = p.window.MonitorQueue();
  ASSERT_NE(monitor, nullptr);
  monitor->SendCommand(kMonitorStart);
  ASSERT_TRUE(monitor->Monitoring());
  QTest::qWait(3 * monitor->Settings().timerPeriod);  // the folder as it was at the start

  for (const auto& [row, name] : {std::pair{0, "nightA"}, std::pair{1, "nightB"}}) {
    s.CopyNight(name);
    ASSERT_TRUE(QTest::qWaitFor([&] { return StateOf(*monitor, row) == "Processing"; }, 60000))
        << name << ": " << StateOf(*monitor, row);
    ASSERT_TRUE(QTest::qWaitFor([&] { return StateOf(*monitor, row) == "Completed"; }, kRunLimitMs))
        << name << ": " << StateOf(*monitor, row);
  }
  EXPECT_EQ(monitor->List().GetItemCount(), 2);

  p.window.SendCommand(kNavigator);
  CDatasetNavigatorDlg* navigator = p.window.DatasetNavigator();
  ASSERT_NE(navigator, nullptr);
  navigator->SetDlgItemText(kRootEdit, s.watched.string());
  navigator->SendCommand(kLoad);
  CMyListCtrlDataset& list = navigator->List();
  ASSERT_EQ(list.GetItemCount(), 2);
  for (int row = 0; row < 2; ++row) {
    SCOPED_TRACE(list.GetItemText(row, 1));
    EXPECT_NE(list.GetItemText(row, kFwhmColumn), "0.00") << [&] {
      std::ifstream in(s.watched / "log_varnu.txt");
      return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    EXPECT_GT(std::stod(list.GetItemText(row, kFwhmColumn)), 0.5);
    EXPECT_GT(std::stod(list.GetItemText(row, kLimMagColumn)), 5.0);
    EXPECT_EQ(list.GetItemText(row, kKnownColumn), "1");
    EXPECT_EQ(list.GetItemText(row, kUnknownColumn), "1");
  }

  list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  ASSERT_TRUE(QTest::qWaitFor([&] { return navigator->SelectedEntry() != nullptr; }, 10000));
  CTrackViewerDlg* viewer = p.window.TrackViewer();
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->List().GetItemCount(), 2);
  EXPECT_GT(viewer->ShownTrack(), 0);
  // The shown track's observations as MPC 80-column lines of the night.
  EXPECT_NE(viewer->PanelText().find("2024 03 01.8"), std::string::npos) << viewer->PanelText();
  SaveSideBySide(*navigator->GetWidget(), *viewer->GetWidget(),
                 "dataset_navigator_and_track_viewer");
  EXPECT_TRUE(s.boxes.boxes().empty()) << s.boxes.boxes().front().text;
}
