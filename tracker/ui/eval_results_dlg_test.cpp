/*
 * Drives the results window through its commands, list and map, and checks what the user sees and
 * what lands on disk. Window bundles a main dialog, the window under test and a recorder of
 * message boxes. Chooser answers the file choosers, so a test sets its answer before it sends a
 * save, load, export or compare command. The steps built by the helpers are grouped by the window,
 * and the tests read them back through the list, the map, a results file or a CSV.
 */
#include "tracker/ui/eval_results_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/ui/choosers.h"
#include "platform/ui/menu.h"
#include "shell/skyloom_dlg.h"
#include "shell/ui/test_program.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"
#include "tests/window_shot.h"
#include "tracker/eval_results_file.h"
#include "tracker/threshold_steps_test_set.h"

namespace {

using namespace platform::ui;
using varnu::test::MessageBoxRecorder;
using varnu::test::ScopedDataDir;
using varnu::test::TempDir;

// The track count is derived as 40 + sensitivity, so an exported line can be checked: sensitivity
// 10 gives 50 tracks.
ThresholdStepResult Step(double fwhm, double snr, double mag, int sensitivity, int granularity,
                         double percent, double timeMs) {
  return TestStep(fwhm, snr, mag, sensitivity, granularity, percent, timeMs, 40 + sensitivity);
}

// The grid of a default evaluation for two SNRs, and the same FWHM with a magnitude.
std::vector<ThresholdStepResult> EvaluationSteps() {
  std::vector<ThresholdStepResult> steps;
  // Both settings take the 21 values from 0 to 100 in fives, which gives 2 * 21 * 21 = 882 steps.
  // The rate is capped because SNR 1.3 at 100 and 100 would reach 60 + 65 = 125 percent. The
  // lowest time is still positive, 200 - 150 = 50 ms.
  for (double snr : {0.8, 1.3})
    for (int s = 0; s <= 100; s += 5)
      for (int g = 0; g <= 100; g += 5)
        steps.push_back(Step(3.0, snr, 0.0, s, g, std::min(100.0, s * 0.6 + g * 0.5 * snr),
                             200.0 + 40.0 * g - 1.5 * s));
  // Shares FWHM and SNR with the first 441 steps, so the magnitude alone must give it a group of
  // its own. It is step 883.
  steps.push_back(Step(3.0, 0.8, 18.5, 10, 40, 50.0, 900.0));
  return steps;
}

EvalThresholdsSummary Summary() {
  EvalThresholdsSummary s;
  s.startTime = 1700000000;
  s.endTime = 1700000095;
  s.started = 1;
  s.iterations = 883;
  return s;
}

// Answers every file chooser with the next path given.
class Chooser {
 public:
  // The handler captures this, so the object must stay at its address until the destructor puts
  // the previous handler back.
  Chooser() {
    previous_ = SetChooserHandler([this](const ChooserRequest& r) -> std::optional<std::string> {
      requests.push_back(r);
      return answer;
    });
  }
  ~Chooser() { SetChooserHandler(previous_); }
  // No value stands for a cancelled chooser. An answer stays in force until a test replaces it.
  std::optional<std::string> answer;
  std::vector<ChooserRequest> requests;

 private:
  ChooserHandler previous_;
};

// The member order matters: the recorder exists before either dialog can show a box, and the
// window under test is destroyed before the main dialog it was given.
struct Window {
  MessageBoxRecorder boxes;
  CSkyloomDlg main;
  CEvalResultsDlg dlg;

  explicit Window(const std::vector<ThresholdStepResult>& steps = {},
                  const EvalThresholdsSummary& summary = {})
      : dlg(&main, steps, summary) {
    EXPECT_TRUE(dlg.Create());
    dlg.ShowWindow(SW_SHOW);
  }
  // The map follows the selection only after events have run, hence the wait of up to five
  // seconds. It ends at once if another group's title is already shown, so a caller that changes
  // groups must wait for the new title itself.
  void Select(int row) {
    dlg.GroupList().SelectRow(row);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return dlg.ResultMap().Title().rfind("Detection", 0) == 0; }, 5000));
  }
  std::vector<std::string> Row(int row) {
    std::vector<std::string> cells;
    for (int c = 0; c < 5; ++c) cells.push_back(dlg.GroupList().GetItemText(row, c));
    return cells;
  }
  std::string LastBox() const {
    if (boxes.boxes().empty()) return "";
    return boxes.boxes().back().caption + ": " + boxes.boxes().back().text;
  }
};

std::vector<unsigned char> Encoded(const std::vector<TargetSizeGroup>& groups,
                                   const EvalThresholdsSummary& summary) {
  return EncodeEvalResultsFile({summary, groups});
}

TEST(EvalResultsUiTest, TextsFitTheirControls) {
  ScopedDataDir data;
  varnu::test::ExpectTemplateTextsFit(562);
}

TEST(EvalResultsUiTest, GroupsAndSummaryOfTheEvaluation) {
  ScopedDataDir data;
  Window w(EvaluationSteps(), Summary());
  EXPECT_EQ(w.dlg.GetWindowText(), "Detection Results");
  CMyListCtrlReg& list = w.dlg.GroupList();
  ASSERT_EQ(list.GetColumnCount(), 5);
  EXPECT_EQ(list.GetColumnWidth(4), 90);
  ASSERT_EQ(list.GetItemCount(), 3);
  EXPECT_EQ(w.Row(0), (std::vector<std::string>{"1", "3.00", "0.80", "0.00", "---"}));
  EXPECT_EQ(w.Row(1), (std::vector<std::string>{"2", "3.00", "1.30", "0.00", "---"}));
  EXPECT_EQ(w.Row(2), (std::vector<std::string>{"3", "3.00", "0.80", "18.50", "---"}));
  CMyListCtrlReg& keys = w.dlg.KeyValueList();
  ASSERT_EQ(keys.GetItemCount(), 2);
  EXPECT_EQ(keys.GetItemText(0, 0), "Time Elapsed (sec)");
  EXPECT_EQ(keys.GetItemText(0, 1), "95");
  EXPECT_EQ(keys.GetItemText(1, 0), "Iterations");
  EXPECT_EQ(keys.GetItemText(1, 1), "883");
  EXPECT_EQ(w.dlg.ResultMap().Title(), "No target size selected");
  EXPECT_EQ(w.dlg.IsDlgButtonChecked(1646), BST_CHECKED);

  Window none;
  EXPECT_EQ(none.dlg.GroupList().GetItemCount(), 0);
  EXPECT_EQ(none.dlg.KeyValueList().GetItemCount(), 0);
}

TEST(EvalResultsUiTest, SelectedGroupFillsTheMap) {
  ScopedDataDir data;
  // Two steps in the cell of sensitivity 10 and granularity 65: the first is shown.
  const std::vector<ThresholdStepResult> steps = {Step(2.5, 1.0, 0, 12, 67, 70.0, 400.0),
                                                  Step(2.5, 1.0, 0, 10, 65, 5.0, 100.0),
                                                  Step(2.5, 1.0, 17.25, 0, 0, 5.0, 100.0)};
  Window w(steps);
  w.Select(0);
  CMyEvalResultCtrl& map = w.dlg.ResultMap();
  EXPECT_EQ(map.Title(), "Detection of FWHM=2.50, SNR=1.00");
  // The column is sensitivity / 5 and the row is 20 - granularity / 5, in whole numbers: 12 gives
  // column 2 and 67 gives row 20 - 13 = 7. The step with 10 and 65 lands in the same cell.
  const EvalMapCell& cell = map.Map().At({2, 7});
  ASSERT_TRUE(cell.filled);
  EXPECT_EQ(cell.step.sensitivity, 12);
  EXPECT_EQ(cell.step.percentDetected, 70.0);
  EXPECT_EQ(map.Map().ColorOf({2, 7}, 0), 0x92F5B7u);
  // Cell {0, 20} is sensitivity 0 and granularity 0. The step there has a magnitude, so it belongs
  // to the second group.
  EXPECT_FALSE(map.Map().At({0, 20}).filled);

  // The hovered cell: through the widget's own mouse events, then outside the grid.
  QWidget* widget = map.GetWidget();
  // The grid starts at (70, 40) and its cells are 16 pixels wide and high: (110 - 70) / 16 gives
  // column 2 and (160 - 40) / 16 gives row 7.
  QMouseEvent move(QEvent::MouseMove, QPointF(110, 160), widget->mapToGlobal(QPointF(110, 160)),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &move);
  ASSERT_TRUE(map.Hovered().has_value());
  EXPECT_EQ(*map.Hovered(), (EvalMapCellIndex{2, 7}));
  EXPECT_EQ(map.FooterText(), "[S=12,G=67,D=70%,T=400ms (1.0X)]");
  // x = 60 is left of the grid, so no cell is hovered. The point (75, 45) after it is in cell {0,
  // 0}, which holds no step.
  map.OnMouseMove(0, Point{60, 160});
  EXPECT_FALSE(map.Hovered().has_value());
  map.OnMouseMove(0, Point{75, 45});
  EXPECT_EQ(map.FooterText(), "[unknown]");

  w.dlg.CheckRadioButton(1646, 1647, 1647);
  w.dlg.SendCommand(1647);
  EXPECT_EQ(w.dlg.Mode(), 1);
  EXPECT_EQ(map.Mode(), 1);
  EXPECT_EQ(w.dlg.IsDlgButtonChecked(1647), BST_CHECKED);
  EXPECT_EQ(map.Map().ColorOf({2, 7}, 1), 0x5959FFu);  // the slowest cell: factor 1

  w.Select(1);
  // Select returned at once, because the first group's title already begins with "Detection". This
  // waits for the magnitude, which the first group's title lacks.
  EXPECT_TRUE(QTest::qWaitFor([&] { return map.Title().find("[Mag=") != std::string::npos; }));
  EXPECT_EQ(map.Title(), "Detection of FWHM=2.50, SNR=1.00 [Mag=17.25]");
  EXPECT_FALSE(map.Map().At({2, 7}).filled);
  EXPECT_TRUE(map.Map().At({0, 20}).filled);
}

TEST(EvalResultsUiTest, SavedResultsLoadIntoANewWindow) {
  ScopedDataDir data;
  TempDir dir;
  Chooser chooser;
  Window w(EvaluationSteps(), Summary());
  chooser.answer = (dir.path() / "night1").string();
  w.dlg.SendCommand(33265);
  EXPECT_EQ(w.LastBox(), "Info: Save OK");
  ASSERT_EQ(chooser.requests.size(), 1u);
  EXPECT_EQ(chooser.requests[0].kind, ChooserRequest::Kind::SaveFile);
  EXPECT_EQ(chooser.requests[0].filter, "Data Files (*.dat)|*.dat|All Files (*.*)|*.*||");
  const std::filesystem::path saved = dir.path() / "night1.dat";
  ASSERT_TRUE(std::filesystem::exists(saved));

  Window loaded;
  chooser.answer = saved.string();
  loaded.dlg.SendCommand(33266);
  EXPECT_TRUE(loaded.boxes.boxes().empty()) << loaded.LastBox();
  EXPECT_EQ(chooser.requests.back().kind, ChooserRequest::Kind::OpenFile);
  ASSERT_EQ(loaded.dlg.Groups().size(), 3u);
  EXPECT_EQ(loaded.dlg.Groups()[0].steps.size(), 21u * 21u);
  EXPECT_EQ(Encoded(loaded.dlg.Groups(), loaded.dlg.Summary()),
            Encoded(w.dlg.Groups(), w.dlg.Summary()));
  EXPECT_EQ(loaded.Row(2), w.Row(2));
  EXPECT_EQ(loaded.dlg.KeyValueList().GetItemText(1, 1), "883");
  EXPECT_EQ(loaded.dlg.ResultMap().Title(), "No target size selected");

  // A name that already ends in .dat is kept.
  chooser.answer = (dir.path() / "night2.dat").string();
  w.dlg.SendCommand(33265);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "night2.dat"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "night2.dat.dat"));
}

TEST(EvalResultsUiTest, UnreadableFilesKeepTheCurrentGroups) {
  ScopedDataDir data;
  TempDir dir;
  Chooser chooser;
  auto otherVersion = Encoded(GroupResults(EvaluationSteps()), Summary());
  // The version sits in the first four bytes. Another version has a message of its own, while a
  // file cut by 10 bytes is reported like a missing one.
  varnu::test::Put<std::int32_t>(otherVersion, 0, 0x20000);
  varnu::test::WriteFileBytes(dir.path() / "old.dat", otherVersion);
  auto cut = Encoded(GroupResults(EvaluationSteps()), Summary());
  cut.resize(cut.size() - 10);
  varnu::test::WriteFileBytes(dir.path() / "cut.dat", cut);
  const struct {
    const char* name;
    std::optional<std::string> path;
    const char* box;
  } cases[] = {
      {"other version", (dir.path() / "old.dat").string(), "Error: Unsupported file version"},
      {"missing", (dir.path() / "none.dat").string(), "Error: Unable to open file"},
      {"cut short", (dir.path() / "cut.dat").string(), "Error: Unable to open file"},
      {"cancelled", std::nullopt, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<ThresholdStepResult> mine = {Step(4.0, 2.0, 0, 0, 20, 10, 10)};
    // Load and compare must both leave the groups, the list and the summary alone when no file is
    // read. Each command gets a new window, so LastBox cannot return a box from an earlier round;
    // the cancelled case relies on that.
    for (int command : {33266, 33270}) {
      Window w(mine, Summary());
      chooser.answer = c.path;
      w.dlg.SendCommand(command);
      EXPECT_EQ(w.LastBox(), c.box);
      ASSERT_EQ(w.dlg.Groups().size(), 1u);
      EXPECT_EQ(w.dlg.Groups()[0].fwhm, 4.0);
      EXPECT_EQ(w.dlg.GroupList().GetItemCount(), 1);
      EXPECT_EQ(w.dlg.KeyValueList().GetItemText(1, 1), "883");
    }
  }
}

TEST(EvalResultsUiTest, ComparisonByMagnitudeAndSavingClearsIt) {
  ScopedDataDir data;
  TempDir dir;
  Chooser chooser;
  const auto write = [&](const char* name, double fwhm) {
    const auto path = dir.path() / name;
    EXPECT_TRUE(SaveEvalResultsFile(
        path.string(), {Summary(), GroupResults(std::vector{Step(fwhm, 1.3, 18.0, 0, 20, 5, 5)})}));
    return path.string();
  };
  // The two files lie on either side of the FWHM tolerance around 3.0: a difference of 0.0005
  // still counts as the same target size, 0.002 does not.
  const std::string near = write("near.dat", 3.0005);
  const std::string off = write("off.dat", 3.002);
  Window w({Step(3.0, 1.3, 18.5, 0, 20, 50, 50), Step(2.0, 1.3, 19.0, 0, 20, 50, 50)});
  chooser.answer = near;
  w.dlg.SendCommand(33270);
  EXPECT_TRUE(w.boxes.boxes().empty()) << w.LastBox();
  // The file's magnitude, then the difference from this group's: 18.5 - 18.0 = 0.50. The file has
  // no group with the FWHM 2.0 of the second row.
  EXPECT_EQ(w.Row(0)[4], "18.00 (0.50)");
  EXPECT_EQ(w.Row(1)[4], "---");
  EXPECT_EQ(w.dlg.ResultMap().Title(), "No target size selected");

  chooser.answer = off;
  w.dlg.SendCommand(33270);
  // A comparison without a match also clears the result of the one before.
  EXPECT_EQ(w.Row(0)[4], "---");

  chooser.answer = near;
  w.dlg.SendCommand(33270);
  ASSERT_EQ(w.Row(0)[4], "18.00 (0.50)");
  chooser.answer = (dir.path() / "mine").string();
  w.dlg.SendCommand(33265);
  EXPECT_EQ(w.LastBox(), "Info: Save OK");
  EXPECT_EQ(w.Row(0)[4], "---");
  // The group records are reset too, not just the list's text.
  EXPECT_EQ(w.dlg.Groups()[0].compared, 0);
  EXPECT_EQ(w.dlg.Groups()[0].comparisonMagnitude, 0.0);
}

TEST(EvalResultsUiTest, CsvHasAHeaderAndOneLinePerStep) {
  ScopedDataDir data;
  TempDir dir;
  Chooser chooser;
  const auto steps = EvaluationSteps();
  Window w(steps, Summary());
  chooser.answer = (dir.path() / "table").string();
  w.dlg.SendCommand(33269);
  EXPECT_EQ(w.LastBox(), "Info: Export OK");
  EXPECT_EQ(chooser.requests.back().filter, "CSV files (*.csv)|*.csv|All Files (*.*)|*.*||");
  // Binary mode keeps the carriage returns. getline takes off the line feed and leaves the \r,
  // which is checked and then cut. The check for an empty line has to come first, because back()
  // needs at least one character.
  std::ifstream in(dir.path() / "table.csv", std::ios::binary);
  ASSERT_TRUE(in);
  std::string line;
  std::vector<std::string> lines;
  while (std::getline(in, line)) {
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(line.back(), '\r');
    lines.push_back(line.substr(0, line.size() - 1));
  }
  ASSERT_EQ(lines.size(), steps.size() + 1);
  EXPECT_EQ(lines[0], "FWHM,SNR,Mag,Sensitivity,Granularity,PctDetected,NumTracks,Time(ms)");
  // Groups in order: the last step (its own magnitude) comes last.
  EXPECT_EQ(lines.back(), "3.000000,0.800000,18.500000,10,40,50.000000,50,900.000000");
  for (const std::string& l : lines) EXPECT_EQ(std::count(l.begin(), l.end(), ','), 7) << l;

  // The folder does not exist and is not created, so the file cannot be opened for writing.
  chooser.answer = (dir.path() / "no_folder" / "table.csv").string();
  w.dlg.SendCommand(33269);
  EXPECT_EQ(w.LastBox(),
            "Error: Export failed\r\nMake sure the CSV file is not currently open by another "
            "process");
  chooser.answer = (dir.path() / "no_folder" / "results.dat").string();
  w.dlg.SendCommand(33265);
  EXPECT_EQ(w.LastBox(),
            "Error: Export failed\r\nMake sure the data file is not currently open by another "
            "process");
}

TEST(EvalResultsUiTest, Screenshot) {
  ScopedDataDir data;
  Window w(EvaluationSteps(), Summary());
  w.Select(0);
  // The middle of cell {6, 9}, which is sensitivity 30 and granularity (20 - 9) * 5 = 55, so that
  // the shot shows a hovered cell.
  w.dlg.ResultMap().OnMouseMove(0, Point{70 + 16 * 6 + 8, 40 + 16 * 9 + 8});
  QApplication::processEvents();
  EXPECT_TRUE(varnu::test::SaveWindowShot(*w.dlg.GetWidget(), "eval_results"));
  w.dlg.CheckRadioButton(1646, 1647, 1647);
  w.dlg.SendCommand(1647);
  QApplication::processEvents();
  EXPECT_TRUE(varnu::test::SaveWindowShot(*w.dlg.GetWidget(), "eval_results_time_factor"));
}

// The main window's commands: Threshold Analysis opens a new window in place of an open one;
// Evaluate Thresholds opens its window once the image set passes the checks.
TEST(EvalResultsUiTest, MainWindowOpensBothWindows) {
  ScopedDataDir data;
  Program p;
  EXPECT_TRUE(p.window.GetMenu()->IsMenuItemEnabled(33271));
  p.window.SendCommand(33271);
  CEvalResultsDlg* first = p.window.EvalResults();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsWindowVisible());
  EXPECT_EQ(first->GetWindowText(), "Detection Results");
  // Mode 1 marks this window, so mode 0 after the second command proves that a new one was opened.
  // The pointer is fetched again there, since first refers to the replaced window.
  first->CheckRadioButton(1646, 1647, 1647);
  first->SendCommand(1647);
  ASSERT_EQ(first->Mode(), 1);
  p.window.SendCommand(33271);
  ASSERT_NE(p.window.EvalResults(), nullptr);
  EXPECT_EQ(p.window.EvalResults()->Mode(), 0);
  EXPECT_EQ(p.window.EvalResults()->GroupList().GetItemCount(), 0);
}

}  // namespace
