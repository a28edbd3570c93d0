/*
 * Feeds made-up evaluation results to the graph window and checks what the graph, the range
 * controls, the CSV export and the drawn pixels make of them. GraphWindow opens the window empty
 * over a scratch data folder; Feed then hands it the sets, so a case can look at it before any
 * data has come. Menu items are sent as command ids, and mouse events go straight to the Qt
 * widgets. The save dialog and the opening of files are caught by handlers that have to be put
 * back at the end.
 */
#include "tracker/ui/eval_images_graph_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>
#include <algorithm>
#include <filesystem>

#include "platform/ui/choosers.h"
#include "platform/ui/menu.h"
#include "platform/ui/shell_open.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"
#include "tests/window_shot.h"
#include "tracker/eval_graph_settings.h"

namespace {

using namespace platform::ui;
using varnu::test::MessageBoxRecorder;
using varnu::test::ScopedDataDir;
using varnu::test::TempDir;

const QRgb kSymbolBlue = qRgb(30, 90, 200);  // the fill of the evaluation symbols

// The SNR and the limiting magnitude follow from the FWHM: 2.0 gives 22.0 and 18.2.
EvalResult Result(int n, double match, double fwhm, double residual) {
  EvalResult r;
  r.matchCount = n;
  r.matchPercent = match;
  r.medianFwhm = fwhm;
  r.medianSnr = 20.0 + fwhm;
  r.limitMag = 18.0 + fwhm / 10.0;
  r.medianResidual = residual;
  return r;
}

// Images 0 .. count-1 with FWHM rising and falling, then the stacked and the summary sets.
std::vector<EvalResultSet> Sets(int count) {
  std::vector<EvalResultSet> sets;
  for (int i = 0; i < count; ++i) {
    EvalResultSet s;
    s.index = i;
    // For six images this runs 2.0, 2.6, 3.2, 2.3, 2.9, 2.0, so the highest value lies inside the
    // list and not at an end.
    const double f = 2.0 + 0.3 * ((i * 7) % 5);
    s.total = Result(120 - i, 100.0 - i, f, 0.4 + 0.05 * i);
    // The regions differ by fixed steps, so values taken from the wrong region do not match.
    s.inner = Result(50 - i, 98.0 - i, f - 0.2, 0.3 + 0.05 * i);
    s.outer = Result(70 - i, 96.0 - i, f + 0.3, 0.5 + 0.05 * i);
    sets.push_back(s);
  }
  for (int index : {kEvalStackedIndex, kEvalSummaryIndex}) {
    EvalResultSet s;
    s.index = index;
    // Values that no image has, so they are easy to spot if one of these sets gets through.
    s.total = s.inner = s.outer = Result(999, 55.5, 9.99, 7.77);
    sets.push_back(s);
  }
  return sets;
}

// dlg comes last because its two callbacks read sets and reportOpen, and because the data folder
// must be in place before settings are loaded. Clearing reportOpen acts as a closed report window.
struct GraphWindow {
  ScopedDataDir data;
  MessageBoxRecorder boxes;
  std::vector<EvalResultSet> sets = Sets(6);
  bool reportOpen = true;
  CEvalImagesGraphDlg dlg{nullptr, nullptr, [this]() { return reportOpen ? &sets : nullptr; },
                          [this]() { return static_cast<int>(sets.size()) - 2; }};

  GraphWindow() {
    EXPECT_TRUE(dlg.Create());
    dlg.ShowWindow(SW_SHOW);
  }
  void Feed() {
    for (const EvalResultSet& s : sets) dlg.FillSeries(s);
  }
};

int CountPixels(const QImage& image, QRgb colour) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == colour;
  return n;
}

void SendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
  // Qt names the button that caused a press or release, but none for a move; held says which
  // buttons are down after the event.
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, held,
                    Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

TEST(EvalImagesGraphUiTest, TemplateTextsFit) {
  ScopedDataDir data;
  varnu::test::ExpectTemplateTextsFit(kEvalImagesGraphTemplate);
}

TEST(EvalImagesGraphUiTest, SeriesFollowTheMenusAndTheFirstShiftIsZero) {
  GraphWindow w;
  EXPECT_EQ(w.dlg.GetWindowText(), "Image Evaluation Graph");
  w.Feed();
  CGraphEvalImgCtrl& graph = w.dlg.Graph();
  ASSERT_EQ(graph.points.size(), 6u);  // the stacked and summary sets are not plotted
  EXPECT_EQ(graph.settings.title, "FWHM vs Image");
  EXPECT_FALSE(graph.settings.messageMode);

  ASSERT_TRUE(w.dlg.SendCommand(33653));  // Image Shift
  ASSERT_EQ(graph.points.size(), 6u);
  EXPECT_EQ(graph.points[0].x, 1.0);
  // Image 0 has a residual of 0.4, but its shift is plotted as 0. Image 1 keeps its own 0.4 +
  // 0.05.
  EXPECT_EQ(graph.points[0].y, 0.0);
  EXPECT_DOUBLE_EQ(graph.points[1].y, 0.45);
  EXPECT_EQ(graph.settings.yAxisText, "Image Shift");
  EXPECT_EQ(graph.settings.xAxisText, "Image Number");
  EXPECT_TRUE(graph.settings.showFittedLine);
  EXPECT_DOUBLE_EQ(graph.settings.lineIntercept, 0.55);  // upper middle of 0, .45 .. .65

  ASSERT_TRUE(w.dlg.SendCommand(33627));  // Outer, redrawn from the kept series
  // The outer residual of image 1 is 0.5 + 0.05; no new data was fed.
  EXPECT_DOUBLE_EQ(graph.points[1].y, 0.55);
  CMenu* menu = w.dlg.GetMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->IsMenuItemChecked(33627));
  EXPECT_FALSE(menu->IsMenuItemChecked(33625));
  EXPECT_TRUE(menu->IsMenuItemChecked(33653));
  EXPECT_TRUE(menu->IsMenuItemChecked(33673));

  // A pick is saved at once, so the file can be read while the window is still open.
  EvalGraphSettings saved;
  ASSERT_TRUE(LoadEvalGraphSettings(saved));
  EXPECT_EQ(saved.region, kRegionOuter);
  EXPECT_EQ(saved.property, kPropertyImageShift);

  // The commands build on each other, so their order counts. Symbol index 2 gives 2 + 1 + 3 = 6,
  // transparency drops the 3, the large size gives 2 * 2 + 3 = 7, and symbol index 0 without
  // transparency gives 0 + 1 + 3 = 4.
  struct Case {
    int command;
    int symbolNumber, symbolSize;
  } const cases[] = {{33659, 6, 3}, {33666, 3, 3}, {33662, 3, 7}, {33665, 6, 7}, {33657, 4, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    ASSERT_TRUE(w.dlg.SendCommand(c.command));
    EXPECT_EQ(graph.symbolNumber, c.symbolNumber);
    EXPECT_EQ(graph.symbolSize, c.symbolSize);
  }
}

TEST(EvalImagesGraphUiTest, YRangeAndRangeControlsByScale) {
  GraphWindow w;
  w.Feed();
  w.dlg.SendCommand(33652);  // Matching Stars
  CGraphEvalImgCtrl& graph = w.dlg.Graph();
  // The default scale shows the full 0 to 100 although the data only spans 95 to 100; the min/max
  // scale below uses the data itself.
  EXPECT_EQ(graph.settings.yMin, 0.0);
  EXPECT_EQ(graph.settings.yMax, 100.0);
  const AxisRangeState& v = w.dlg.VerticalRange().range;
  EXPECT_EQ(v.minValue, -100.0);  // held negated
  EXPECT_EQ(v.maxValue, -0.0);
  EXPECT_TRUE(w.dlg.VerticalRange().isInverted);
  const AxisRangeState& h = w.dlg.HorizontalRange().range;
  EXPECT_EQ(h.minValue, 1.0);
  EXPECT_EQ(h.maxValue, 6.0);
  w.dlg.SendCommand(33671);  // Auto - Min/Max
  EXPECT_EQ(graph.settings.yMin, 95.0);
  EXPECT_EQ(graph.settings.yMax, 100.0);
}

TEST(EvalImagesGraphUiTest, ExportWritesOneLinePerImage) {
  GraphWindow w;
  TempDir out;
  // The chooser returns a name without an ending, so finding eval.csv shows that the ending was
  // added.
  ChooserHandler previous =
      SetChooserHandler([&](const ChooserRequest& r) -> std::optional<std::string> {
        EXPECT_EQ(r.kind, ChooserRequest::Kind::SaveFile);
        EXPECT_EQ(r.filter, "CSV files (*.csv)|*.csv|All Files (*.*)|*.*||");
        return (out.path() / "eval").string();
      });
  std::vector<std::string> opened;
  ShellOpenHandler previousOpen = SetShellOpenHandler([&](const std::string& path) {
    opened.push_back(path);
    return true;
  });
  const std::string path = (out.path() / "eval.csv").string();

  w.boxes.AnswerWith(platform::IDNO);
  w.dlg.SendCommand(33947);
  ASSERT_EQ(w.boxes.boxes().size(), 1u);
  EXPECT_EQ(w.boxes.boxes()[0].text, "Export OK; would you like to open the file for viewing?");
  EXPECT_EQ(w.boxes.boxes()[0].caption, "Success");
  EXPECT_TRUE(opened.empty());
  const auto bytes = varnu::test::ReadFileBytes(path);
  const std::string text(bytes.begin(), bytes.end());
  EXPECT_EQ(text, EvalResultsCsv(w.sets, 6));
  EXPECT_EQ(text.rfind("Img,N_Total,N_Inner,N_Outer,Match_Total,", 0), 0u);
  // Image 5 is written as number 6, with 120 - 5, 50 - 5 and 70 - 5 stars and a match of 100 - 5
  // percent.
  EXPECT_NE(text.find("\r\n6,115,45,65,95.00,"), std::string::npos);
  EXPECT_EQ(text.find("999"), std::string::npos);  // neither the stacked nor the summary set
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 7);

  w.boxes.clear();
  w.boxes.AnswerWith(platform::IDYES);
  w.dlg.SendCommand(33947);
  EXPECT_EQ(opened, std::vector<std::string>{path});

  w.boxes.clear();
  w.reportOpen = false;
  // The old file is removed first, so its absence afterwards shows that the failed export wrote
  // nothing.
  std::filesystem::remove(path);
  w.dlg.SendCommand(33947);
  ASSERT_EQ(w.boxes.boxes().size(), 1u);
  EXPECT_EQ(w.boxes.boxes()[0].text,
            "Export failed\r\nMake sure the CSV file is not currently open by another process");
  EXPECT_EQ(w.boxes.boxes()[0].caption, "Error");
  EXPECT_FALSE(std::filesystem::exists(path));
  // The handlers refer to locals of this test and must not outlive it.
  SetChooserHandler(previous);
  SetShellOpenHandler(previousOpen);
}

TEST(EvalImagesGraphUiTest, MissingSymbolStripDrawsTheGraphWithoutPoints) {
  GraphWindow w;
  CGraphEvalImgCtrl& graph = w.dlg.Graph();
  w.Feed();
  // Shows that the colour is drawn at all, without which the later count of 0 would mean nothing.
  EXPECT_GT(CountPixels(graph.Render(), kSymbolBlue), 0);

  // Both steps are needed: clearing the loaded symbols makes the graph load them again, and the
  // new path makes that load fail.
  graph.symbols.Clear();
  graph.symbolStrip = "/img/no_such_symbols.png";
  w.boxes.clear();
  w.dlg.Refresh();
  ASSERT_FALSE(w.boxes.boxes().empty());
  EXPECT_EQ(w.boxes.boxes()[0].text, "Failed to load symbols3.png");
  const QImage picture = graph.Render();
  EXPECT_EQ(CountPixels(picture, kSymbolBlue), 0);
  const GraphLayout& l = graph.Layout();
  EXPECT_EQ(picture.pixel(l.right - 3, l.top + 3), qRgb(192, 233, 245));  // the plot is drawn
  w.boxes.clear();
  w.dlg.Refresh();  // the next creation of drawing objects tries again
  EXPECT_EQ(w.boxes.boxes().size(), 1u);
}

TEST(EvalImagesGraphUiTest, EmptyGraphAsksForTheEvaluation) {
  GraphWindow w;
  CGraphEvalImgCtrl& graph = w.dlg.Graph();
  EXPECT_EQ(graph.settings.message, "Processing... please wait.");
  w.dlg.Refresh();
  // Refresh itself sets the message to "Loading complete"; it is drawing a graph without points
  // that puts in the request to run the evaluation.
  graph.Render();
  EXPECT_EQ(graph.settings.message, "No data.  Please run the image evaluation routine.");
}

TEST(EvalImagesGraphUiTest, DraggedThumbRescalesTheGraphOnMovesOnly) {
  GraphWindow w;
  w.Feed();
  CAxisRangeCtrl& control = w.dlg.HorizontalRange();
  QWidget* widget = control.GetWidget();
  ASSERT_NE(widget, nullptr);
  widget->grab();  // the first paint lays out the thumbs
  ASSERT_GT(control.range.thumbWidth, 0);
  GraphSettings& g = w.dlg.Graph().settings;
  const QPoint thumb(control.range.lowThumbX + control.range.thumbWidth / 2,
                     control.range.lowThumbY + control.range.thumbHeight / 2);
  // A marker value outside the control's range: while xMin keeps it, the range callback has not
  // written to the graph.
  const double untouched = -12345.0;
  g.xMin = untouched;
  SendMouse(widget, QEvent::MouseButtonPress, thumb, Qt::LeftButton);
  EXPECT_TRUE(control.range.lowGrabbed);
  EXPECT_EQ(g.xMin, untouched);
  SendMouse(widget, QEvent::MouseMove, thumb + QPoint(60, 0), Qt::LeftButton);
  EXPECT_GT(control.range.lowValue, 1.0);
  EXPECT_EQ(g.xMin, control.range.lowValue);
  EXPECT_EQ(g.xMax, 6.0);
  SendMouse(widget, QEvent::MouseMove, QPoint(-50, 0), Qt::LeftButton);
  EXPECT_EQ(control.range.lowValue, 1.0);  // clamped at the minimum
  EXPECT_EQ(g.xMin, 1.0);
  SendMouse(widget, QEvent::MouseButtonRelease, QPoint(-50, 0), Qt::NoButton);
  // With the button up, a move must neither change the range nor reach the graph.
  g.xMin = untouched;
  SendMouse(widget, QEvent::MouseMove, thumb + QPoint(90, 0), Qt::NoButton);
  EXPECT_EQ(g.xMin, untouched);
  EXPECT_FALSE(control.range.lowGrabbed || control.range.lowHighlighted);
}

TEST(EvalImagesGraphUiTest, ScreenshotWithPointsAndADragBox) {
  GraphWindow w;
  w.Feed();
  w.dlg.SendCommand(33662);  // Large
  CGraphEvalImgCtrl& graph = w.dlg.Graph();
  QWidget* widget = graph.GetWidget();
  // Painting once computes the layout that the mouse positions are taken from.
  widget->grab();
  const GraphLayout& l = graph.Layout();
  SendMouse(widget, QEvent::MouseButtonPress, QPoint(l.left + 120, l.top + 60), Qt::LeftButton);
  SendMouse(widget, QEvent::MouseMove, QPoint(l.left + 260, l.top + 200), Qt::LeftButton);
  EXPECT_TRUE(graph.DragBox().active);
  // Taken in mid-drag, so that the box is in the picture.
  EXPECT_TRUE(varnu::test::SaveWindowShot(*w.dlg.GetWidget(), "eval_images_graph"));
  SendMouse(widget, QEvent::MouseButtonRelease, QPoint(l.left + 260, l.top + 200), Qt::NoButton);
  EXPECT_FALSE(graph.DragBox().active);
  SendMouse(widget, QEvent::MouseButtonPress, QPoint(2, 2), Qt::LeftButton);  // outside the plot
  EXPECT_FALSE(graph.DragBox().active);
}

}  // namespace
