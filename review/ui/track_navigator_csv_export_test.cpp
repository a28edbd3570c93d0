#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/orbit_record.h"
#include "foundation/printf_text.h"
#include "platform/ui/choosers.h"
#include "review/track_navigator_settings.h"
#include "review/ui/track_navigator_dlg.h"
#include "shell/runs/recording_main_window.h"
#include "tests/test_support.h"
#include "viewer/ui/img_viewer_test_fixture.h"

namespace {

using namespace platform::ui;
using varnu::test::MessageBoxRecorder;

constexpr int kExportCsv = 32848;
constexpr const char* kHeader = "track_no,calcSpeed,calcPA,obj_num,obj_name,obj_dist,X,Y,qual,conf";
constexpr const char* kFailed =
    "Export failed\r\nMake sure the CSV file is not currently open by another process";

std::string ReadText(const std::filesystem::path& path) {
  const std::vector<unsigned char> bytes = varnu::test::ReadFileBytes(path);
  return {bytes.begin(), bytes.end()};
}

std::vector<std::string> Split(const std::string& text, const std::string& separator) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find(separator, from)) != std::string::npos;
       from = at + separator.size())
    parts.push_back(text.substr(from, at - from));
  parts.push_back(text.substr(from));
  return parts;
}

// The main window's progress log, with something to do on the next line it receives.
class ProgressLogWindow : public RecordingMainWindow {
 public:
  using RecordingMainWindow::RecordingMainWindow;
  platform::LRESULT HandleMessage(platform::Message& m) override {
    const platform::LRESULT result = RecordingMainWindow::HandleMessage(m);
    if (m.id == MSG_PROGRESS_LOG && onLine) std::exchange(onLine, nullptr)();
    return result;
  }
  std::function<void()> onLine;
};

// A navigator over three tracks on the first of two loaded frames, the second with a known
// object; file dialogs answer with chosen, or cancel while it is empty.
struct CsvNavigator {
  varnu::test::Viewer viewer{nullptr, true};
  ProgressLogWindow log{viewer.set.main};
  MessageBoxRecorder boxes;
  OrbitRecord eros;
  std::unique_ptr<CTrackNavigatorDlg> dlg;
  std::string chosen;
  std::vector<ChooserRequest> requests;
  ChooserHandler previous;

  explicit CsvNavigator(const review::TrackNavigatorSettings& settings = {}) {
    review::SaveTrackNavigatorSettings(settings);
    eros.numberText = "(433)";
    eros.name = "Eros";
    ImgFrame& first = *viewer.set.main.FirstFrame();
    for (int i = 0; i < 3; ++i) {
      TrackRecord t;
      t.RateX = t.RateXEnd = 60.0 * first.pixelScale() / (i + 1.0);
      t.RateY = t.RateYEnd = 1e9;
      t.X = 20 + 5 * i;
      t.Y = 30;
      t.Quality = 0.5 + i;
      t.confidenceClass = i + 2;
      first.tracks.push_back(t);
    }
    first.tracks[1].knownObject = &eros;
    first.tracks[1].knownObjectDistance = 0.75;
    previous = SetChooserHandler([this](const ChooserRequest& r) -> std::optional<std::string> {
      requests.push_back(r);
      if (chosen.empty()) return std::nullopt;
      return chosen;
    });
    dlg = std::make_unique<CTrackNavigatorDlg>(viewer.set.main, TrackNavigatorLinks{}, nullptr);
    EXPECT_TRUE(dlg->Create());
    dlg->ShowWindow(SW_SHOW);
  }
  ~CsvNavigator() {
    dlg.reset();
    SetChooserHandler(previous);
  }
  std::filesystem::path Dir() const { return viewer.set.dir.path(); }
  std::vector<TrackRecord>& Tracks() { return viewer.set.main.FirstFrame()->tracks; }
  // The lines the list's values give, as the export writes them.
  std::string ExpectedLines() {
    std::string text;
    for (int i = 0; i < 3; ++i) {
      const TrackRecord& t = Tracks()[static_cast<std::size_t>(i)];
      EXPECT_NEAR(t.speed, i + 1.0, 1e-6);  // as the list computed it
      const std::string object = i == 1 ? "\"(433)\",\"Eros\",0.750000" : ",,";
      text += PrintfText("%i,%f,%f,", i + 1, t.speed, t.positionAngle) + object +
              PrintfText(",%i,30,%f,%i\r\n", 20 + 5 * i, 0.5 + i, i + 2);
    }
    return text;
  }
};

TEST(TrackNavigatorCsvExportUiTest, EveryTrackGoesToTheChosenNameWithTheExtensionAdded) {
  struct Case {
    const char* chosen;
    const char* written;
  } cases[] = {{"tracks", "tracks.csv"},
               {"run.csv", "run.csv"},
               {"tracks.csv.old", "tracks.csv.old.csv"},
               {"a.csv.csv", "a.csv.csv.csv"}};
  for (const Case& c : cases) {
    CsvNavigator n;
    varnu::test::WriteFileBytes(n.Dir() / c.chosen, {'k', 'e', 'e', 'p'});
    n.chosen = (n.Dir() / c.chosen).string();
    n.dlg->SendCommand(kExportCsv);
    ASSERT_EQ(n.requests.size(), 1u);
    EXPECT_EQ(n.requests[0].kind, ChooserRequest::Kind::SaveFile);
    EXPECT_EQ(n.requests[0].filter, "CSV files (*.csv)|*.csv|All Files (*.*)|*.*||");
    ASSERT_EQ(n.boxes.boxes().size(), 1u) << c.chosen;
    EXPECT_EQ(n.boxes.boxes()[0].text, "Export OK");
    EXPECT_EQ(n.boxes.boxes()[0].caption, "Info");
    EXPECT_EQ(ReadText(n.Dir() / c.written), std::string(kHeader) + "\r\n" + n.ExpectedLines())
        << c.chosen;
    // A chosen name that does not end the way the export writes is left as it was.
    if (std::string(c.chosen) != c.written) {
      EXPECT_EQ(ReadText(n.Dir() / c.chosen), "keep") << c.chosen;
    }
    EXPECT_TRUE(n.log.logLines.empty());  // no progress without measurements
  }
}

TEST(TrackNavigatorCsvExportUiTest, CancelWritesNothingAndAFailureSaysSo) {
  CsvNavigator n;
  n.dlg->SendCommand(kExportCsv);
  EXPECT_TRUE(n.boxes.boxes().empty());
  for (const auto& entry : std::filesystem::directory_iterator(n.Dir()))
    EXPECT_NE(entry.path().extension(), ".csv") << entry.path();

  n.chosen = (n.Dir() / "gone" / "tracks").string();
  n.dlg->SendCommand(kExportCsv);
  ASSERT_EQ(n.boxes.boxes().size(), 1u);
  EXPECT_EQ(n.boxes.boxes()[0].text, kFailed);
  EXPECT_EQ(n.boxes.boxes()[0].caption, "Error");
}

TEST(TrackNavigatorCsvExportUiTest, MeasurementsRunOnAWorkerThatRefusesASecondExport) {
  review::TrackNavigatorSettings settings;
  settings.csvSnrFlux = 1;
  settings.csvFinalPosition = 1;
  CsvNavigator n(settings);
  n.chosen = (n.Dir() / "measured").string();
  // While the worker waits for its first progress line, the user asks again.
  n.log.onLine = [&n] { n.dlg->SendCommand(kExportCsv); };
  n.dlg->SendCommand(kExportCsv);
  ASSERT_TRUE(QTest::qWaitFor([&] { return n.boxes.boxes().size() == 2; }, 60000));
  EXPECT_EQ(n.boxes.boxes()[0].text, "CSV export in progress -- please wait.");
  EXPECT_EQ(n.boxes.boxes()[0].caption, "Error");
  EXPECT_EQ(n.boxes.boxes()[1].text, "Export OK");
  EXPECT_FALSE(n.dlg->CsvExportRunning());
  EXPECT_EQ(n.log.logLines.front(), "Exporting...0.0%");
  EXPECT_EQ(n.log.logLines.back(), "Export complete.");

  const std::vector<std::string> lines = Split(ReadText(n.Dir() / "measured.csv"), "\r\n");
  ASSERT_EQ(lines.size(), 5u);  // header, three tracks, nothing after the last line end
  EXPECT_EQ(lines[0], std::string(kHeader) + ",X2,Y2,snr1,flux1,snr2,flux2,snr3,flux3");
  for (int i = 1; i <= 3; ++i) {
    const std::vector<std::string> fields = Split(lines[static_cast<std::size_t>(i)], ",");
    ASSERT_EQ(fields.size(), 18u) << lines[static_cast<std::size_t>(i)];
    for (std::size_t f = 12; f < 18; ++f) EXPECT_FALSE(fields[f].empty()) << f;
  }
  EXPECT_TRUE(lines[4].empty());
}

}  // namespace
