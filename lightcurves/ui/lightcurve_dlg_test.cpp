// The lightcurve window from the Photometry Sets window's Plot menu, and its plot as saved to a
// PNG file: frame, ticks and points found at the pixels the layout rules give them.

#include "lightcurves/ui/lightcurve_dlg.h"
#include "lightcurves/ui/lc_data_settings_dlg.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QTest>
#include <cmath>
#include <filesystem>
#include <random>
#include <sstream>

#include "foundation/printf_text.h"
#include "lightcurves/ui/lightcurve_test_windows.h"
#include "photometry/photometry_files.h"
#include "photometry/ui/photometry_dlg.h"
#include "platform/ui/choosers.h"
#include "tests/menu_choice.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"
#include "tests/window_shot.h"

namespace {

using namespace varnu::test;

TEST(LightcurveDlgUiTest, TemplateTextsFit) {
  ScopedDataDir data;
  ExpectTemplateTextsFit(CLightcurveDlg::kTemplate);
}

TEST(LightcurveDlgUiTest, RawThenPhasedAtTheFoundPeriodLegendMovedImageSaved) {
  Windows w;
  CLightcurveDlg* lc = w.Open();
  ASSERT_NE(lc, nullptr);
  EXPECT_EQ(lc->GetWindowText(), "Lightcurve");
  CLightcurveCtrl& plot = lc->Plot();
  std::size_t entries = 0;
  for (const auto& set : w.sets.Session().sets) entries += set->entries.size();
  EXPECT_EQ(plot.points.size(), entries);
  EXPECT_EQ(plot.Title().plotType, "Raw Plot");
  EXPECT_EQ(plot.xTitle, "Hours");
  EXPECT_EQ(plot.yTitle, "Magnitude (R)");
  // Two nights span more than a day: whole days.
  EXPECT_EQ(plot.xMin, 2458786.0);
  EXPECT_EQ(plot.xMax, 2458788.0);
  EXPECT_EQ(plot.Legend().entries.size(), 2u);
  EXPECT_EQ(plot.Notes().text.substr(0, 18), "JDo: 2458786.60000");
  EXPECT_TRUE(SaveWindowShot(*lc->GetWidget(), "lightcurve_raw"));

  // Phased without a period: refused, the mode stays.
  ChooseMenuItem(*lc, "&Plot", "&Phased Plot");
  ASSERT_EQ(w.boxes.boxes().size(), 1u);
  EXPECT_EQ(w.boxes.boxes()[0].text,
            "Phased plot can only be shown once a period is determined\r\nGo to "
            "Period->Find Period");
  EXPECT_EQ(lc->PlotMode(), kPlotRaw);

  // The period search over the window's points, handed to the window.
  PeriodSearchRequest request;
  request.points = plot.points;
  request.start = 2.0 / 24;
  request.stop = 12.0 / 24;
  request.steps = 8000;
  request.jobs = 4;
  request.epoch = GetExtents(plot.points).earliest->time;
  const double span = GetExtents(plot.points).latest->time - request.epoch;
  PeriodSearchRun run(request, nullptr, nullptr);
  run.Wait();
  const PeriodSolution found =
      FindCandidatePeriods(run.MergedResults(), plot.points.size(), span, 4);
  EXPECT_NEAR(found.period * 24, kTruthHours, 0.01);
  LightcurvePeriodSource source;
  source.period = found.period;
  source.order = 4;
  source.curve =
      SampleModelCurve(kModelFourier, 1000, found.period, 0, plot.points, request.epoch, 4);
  source.amplitude =
      EvaluateFourierTrial(found.period, 0, plot.points, request.epoch, 1000, 4).amplitude;
  source.periodText = PeriodText(found.period, found.uncertainty,
                                 (request.stop - request.start) * 24 / request.steps, 2, 2);
  lc->SetPeriodSource(source);
  ChooseMenuItem(*lc, "&Plot", "&Phased Plot");
  EXPECT_EQ(lc->PlotMode(), kPlotPhased);
  EXPECT_EQ(plot.Title().plotType, "Phased Plot");
  EXPECT_EQ(plot.xTitle, "Phase");
  EXPECT_EQ(plot.xMin, 0.0);
  EXPECT_EQ(plot.xMax, 1.0);
  EXPECT_EQ(plot.Notes().text.rfind("Period: 5.12", 0), 0u) << plot.Notes().text;
  EXPECT_EQ(plot.Legend().fitOrder, 4);
  EXPECT_EQ(plot.curve.size(), 1000u);
  // The model at each point is the fit, so the residuals are the noise.
  double sum = 0;
  for (const LightcurvePoint& p : plot.points) sum += std::pow(p.magnitude - p.curveValue, 2);
  EXPECT_LT(std::sqrt(sum / plot.points.size()), 0.03);

  // The split plots fold the halves onto 0..0.5, or keep the whole phase.
  ChooseMenuItem(*lc, "&Plot", "&Split Halves");
  EXPECT_EQ(plot.Title().plotType, "Split Halves");
  EXPECT_EQ(plot.xMax, 0.5);
  EXPECT_TRUE(lc->GetMenu()->IsMenuItemChecked(33767));
  ChooseMenuItem(*lc, "&Plot", "Split Phase");
  EXPECT_EQ(plot.Title().plotType, "Split Phase");
  EXPECT_EQ(plot.xMax, 1.0);
  ChooseMenuItem(*lc, "&Plot", "&Phased Plot");

  // The legend dragged by the mouse.
  plot.Render();
  QWidget* widget = plot.GetWidget();
  const ElementRect before = plot.Legend().rect;
  const QPoint grab((before.left + before.right) / 2, before.top + 15);
  QTest::mousePress(widget, Qt::LeftButton, {}, grab);
  QTest::mouseMove(widget, grab + QPoint(-40, 30));
  QTest::mouseRelease(widget, Qt::LeftButton, {}, grab + QPoint(-40, 30));
  EXPECT_TRUE(plot.Legend().moved);
  EXPECT_EQ(plot.Legend().rect, ApplyGripDelta(before, 8, -40, 30));
  // A redraw keeps it where the user put it.
  lc->Redraw(true, true, true);
  EXPECT_EQ(plot.Legend().rect, ApplyGripDelta(before, 8, -40, 30));
  EXPECT_TRUE(SaveWindowShot(*lc->GetWidget(), "lightcurve_phased"));

  // Save LC Plot: the extension the user typed is replaced by .png.
  TempDir dir;
  const std::string chosen = (dir.path() / "plot.jpeg").string();
  auto previous = platform::ui::SetChooserHandler(
      [&](const platform::ui::ChooserRequest&) { return std::optional<std::string>(chosen); });
  ChooseMenuItem(*lc, "&File", "Save &LC Plot...");
  const std::filesystem::path png = dir.path() / "plot.png";
  QImage saved(QString::fromStdString(png.string()), "PNG");
  ASSERT_FALSE(saved.isNull());
  EXPECT_EQ(saved.width(), plot.GetWindowRect().Width());

  // The CSV rows carry the phase of each point and its model value.
  const std::string csvPath = (dir.path() / "points").string();
  platform::ui::SetChooserHandler(
      [&](const platform::ui::ChooserRequest&) { return std::optional<std::string>(csvPath); });
  w.boxes.AnswerWith(platform::IDNO);
  ChooseMenuItem(*lc, "&File", "&Save CSV...");
  const auto csv = ReadFileBytes(csvPath + ".csv");
  const std::string text(csv.begin(), csv.end());
  EXPECT_EQ(text.rfind("Phase,Mag,MagErr,Curve\r\n", 0), 0u);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), static_cast<long>(entries + 1));
  // Rows by time, each with its point's fold at the period.
  std::istringstream rows(text);
  std::string line;
  std::getline(rows, line);
  std::vector<LightcurvePoint> byTime = plot.points;
  for (std::size_t k = 0; k < 3 && std::getline(rows, line); ++k) {
    double phase = 0, mag = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "%lf,%lf", &phase, &mag), 2);
    EXPECT_NEAR(phase, FoldPhase(byTime[k].time, found.period, 0, request.epoch), 1e-6);
    EXPECT_NEAR(mag, byTime[k].magnitude, 1e-6);
  }
  EXPECT_EQ(w.boxes.boxes().back().text, "CSV file saved OK\r\nWould you like to open it?");
  platform::ui::SetChooserHandler(previous);

  // Combining three samples at most 8 minutes apart: the points of 4.3 minutes' spacing pair
  // up or make threes, never across the two sets.
  // From Data > Settings: each check applies at once.
  ChooseMenuItem(*lc, "&Data", "&Settings");
  CLCDataSettingsDlg* data = lc->DataSettingsWindow();
  ASSERT_TRUE(data);
  if (data->Working().excludeOutliers) data->SendCommand(CLCDataSettingsDlg::kExclude);
  if (!data->Working().combineSamples) data->SendCommand(CLCDataSettingsDlg::kCombine);
  ASSERT_TRUE(data->Working().combineSamples && !data->Working().excludeOutliers);
  EXPECT_EQ(plot.points.size(), (w.sets.Session().sets[0]->entries.size() + 2) / 3 +
                                    (w.sets.Session().sets[1]->entries.size() + 2) / 3);
  for (const LightcurvePoint& p : plot.points) EXPECT_EQ(p.entries.front()->bandText[0], 'R');
  LightcurveGraphSettings hidden = lc->Graph();
  hidden.showLegend = 0;
  lc->ApplyGraphSettings(hidden, false);
  EXPECT_EQ(plot.Context().plotRight, plot.GetWindowRect().Width() - 40);

  ChooseMenuItem(*lc, "&File", "E&xit");
  EXPECT_EQ(w.sets.Lightcurve(), nullptr);
}

TEST(LightcurveDlgUiTest, BandTitleEmptyListAndCorrectionsWithoutObjectData) {
  const struct {
    const char* name;
    std::vector<std::string> bands;  // one set each, none for an empty set
    std::string yTitle;
  } cases[] = {{"Sloan g in all sets", {"SG", "SG"}, "Magnitude (g')"},
               {"mixed bands", {"SG", "V"}, "Magnitude"},
               {"no points", {""}, "Magnitude"}};
  for (const auto& c : cases) {
    ScopedDataDir data;
    MessageBoxRecorder boxes;
    CPhotometryDlg sets(nullptr);
    ASSERT_TRUE(sets.Create());
    for (const std::string& band : c.bands) {
      auto set = std::make_unique<PhotoSet>(1);
      for (int i = 0; i < (band.empty() ? 0 : 4); ++i) {
        PhotoEntry e;
        e.jd = 2458786.6 + i * 0.01;
        e.magMeasured = 14.5 + 0.01 * i;
        std::strcpy(e.bandText, band.c_str());
        set->Add(std::move(e));
      }
      sets.Session().sets.push_back(std::move(set));
    }
    sets.Session().Renumber();
    sets.RefreshSetList();
    ChooseMenuItem(sets, "&Plot", "Plot &all sets");
    CLightcurveDlg* lc = sets.Lightcurve();
    ASSERT_NE(lc, nullptr);
    CLightcurveCtrl& plot = lc->Plot();
    EXPECT_EQ(plot.yTitle, c.yTitle) << c.name;
    if (plot.points.empty()) {
      EXPECT_EQ(plot.Notes().text, "JDo: 0.000000         alpha(JDo): 0.0");
      EXPECT_EQ(plot.xMin, 0.0);
      EXPECT_EQ(plot.xMax, 0.0);
      EXPECT_EQ(plot.yMin, 0.0);
      EXPECT_EQ(plot.yMax, 0.0);
    } else {
      // Within 0.05 mag: a range of 0.12 mag around the middle.
      EXPECT_NEAR(plot.yMax - plot.yMin, 0.12, 1e-6) << c.name;
    }
    // Neither correction without object data.
    ChooseMenuItem(*lc, "&Magnitude", "Use &Light-time Correction");
    ChooseMenuItem(*lc, "&Magnitude", "Use (H-G) correction");
    ASSERT_EQ(boxes.boxes().size(), 2u) << c.name;
    EXPECT_EQ(boxes.boxes()[0].text,
              "Lighttime correction requires object data.\r\nRight-click on the photometry "
              "set(s) and choose \"Apply Object Data\"");
    EXPECT_EQ(boxes.boxes()[1].text,
              "(H-G) correction requires object data.\r\nRight-click on photometry set(s) and "
              "choose \"Apply Object Data\"");
    EXPECT_FALSE(lc->Options().lightTimeCorrection);
    EXPECT_FALSE(lc->Options().hgCorrection);
    EXPECT_FALSE(lc->GetMenu()->IsMenuItemChecked(33132));
  }
}

TEST(LightcurveDlgUiTest, RangeControlsSetTheView) {
  Windows w;
  CLightcurveDlg* lc = w.Open();
  ASSERT_NE(lc, nullptr);
  CLightcurveCtrl& plot = lc->Plot();
  CAxisRangeCtrl& time = lc->TimeRange();
  EXPECT_EQ(time.range.minValue, 2458786.0);
  EXPECT_EQ(time.range.maxValue, 2458788.0);
  time.range.lowValue = 2458786.5;
  time.onRangeChanged(time.callbackOwner);
  EXPECT_EQ(plot.xMin, 2458786.5);
  EXPECT_EQ(plot.xMax, 2458788.0);
  // With the axis no longer inverted (fainter upward) the magnitude control is inverted and its
  // values are negated.
  CAxisRangeCtrl& magnitude = lc->MagnitudeRange();
  EXPECT_FALSE(magnitude.isInverted);
  ChooseMenuItem(*lc, "&Magnitude", "&Inverted axis");
  EXPECT_TRUE(magnitude.isInverted);
  EXPECT_FALSE(plot.magnitudesDown);
  EXPECT_EQ(magnitude.range.minValue, -plot.yMax);
  EXPECT_EQ(magnitude.range.maxValue, -plot.yMin);
  magnitude.range.lowValue = -14.8;
  magnitude.range.highValue = -14.2;
  magnitude.onRangeChanged(magnitude.callbackOwner);
  EXPECT_EQ(plot.yMin, 14.2);
  EXPECT_EQ(plot.yMax, 14.8);
  // The change is kept in the display settings file.
  LightcurveDisplaySettings saved;
  EXPECT_TRUE(LoadDisplaySettings(saved));
  EXPECT_EQ(saved.invertedAxis, 0);
}

TEST(LightcurveDlgUiTest, ElementsAreSelectedMovedAndResizedByTheirGrips) {
  Windows w;
  CLightcurveDlg* lc = w.Open();
  ASSERT_NE(lc, nullptr);
  CLightcurveCtrl& plot = lc->Plot();
  plot.Render();
  QWidget* widget = plot.GetWidget();
  auto drag = [&](QPoint from, QPoint to) {
    QTest::mousePress(widget, Qt::LeftButton, {}, from);
    QTest::mouseMove(widget, to);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, to);
  };
  // A click inside the legend selects it without moving it.
  const ElementRect legend = plot.Legend().rect;
  const QPoint inside((legend.left + legend.right) / 2, legend.top + 30);
  drag(inside, inside);
  EXPECT_TRUE(plot.Legend().selected);
  EXPECT_FALSE(plot.Legend().moved);
  // Its bottom-right grip resizes only the right and bottom sides.
  drag({legend.right, legend.bottom}, {legend.right - 20, legend.bottom - 50});
  EXPECT_EQ(plot.Legend().rect,
            (ElementRect{legend.left, legend.top, legend.right - 20, legend.bottom - 50}));
  // A title click selects the title and clears the legend's selection; a drag moves it.
  const ElementRect title = plot.Title().rect;
  const QPoint onTitle((title.left + title.right) / 2, (title.top + title.bottom) / 2);
  drag(onTitle, onTitle + QPoint(30, -10));
  EXPECT_TRUE(plot.Title().moved);
  EXPECT_FALSE(plot.Legend().selected);
  EXPECT_EQ(plot.Title().rect, ApplyGripDelta(title, 8, 30, -10));
  // The plot's right edge: 5 pixels outside still resizes it, 6 do not.
  const LightcurvePlotContext& c = plot.Context();
  const int right = c.plotRight, midY = (c.plotTop + c.plotBottom) / 2;
  drag({right + 6, midY}, {right + 26, midY});
  EXPECT_EQ(plot.Context().plotRight, right);
  EXPECT_FALSE(plot.PlotArea().moved);
  drag({right + 5, midY}, {right - 45, midY});
  EXPECT_TRUE(plot.PlotArea().moved);
  EXPECT_EQ(plot.PlotArea().rect.right, right - 50);
  // Hidden notes are not selected where they were.
  lc->Graph().showNotes = 0;
  const ElementRect notes = plot.Notes().rect;
  drag({notes.left + 5, notes.top + 5}, {notes.left + 5, notes.top + 5});
  EXPECT_FALSE(plot.Notes().selected);
}

int Trunc(double v) {
  return static_cast<int>(std::trunc(v));
}

bool Dark(const QImage& image, int x, int y) {
  return qGray(image.pixel(x, y)) < 100;
}

TEST(LightcurveDlgUiTest, SavedPlotHasAxesTicksAndPointsWhereTheLayoutPutsThem) {
  Windows w;
  CLightcurveDlg* lc = w.Open();
  ASSERT_NE(lc, nullptr);
  LightcurveGraphSettings& g = lc->Graph();
  g.showTitle = g.showNotes = g.showLegend = 0;
  ChooseMenuItem(*lc, "St&yle", "&Plain");
  ChooseMenuItem(*lc, "&Magnitude", "Show &errors");
  CLightcurveCtrl& plot = lc->Plot();
  // Three points of our own over a view of our own.
  plot.points.clear();
  for (auto [t, m] : {std::pair{2458786.25, 14.4}, {2458786.5, 14.6}, {2458786.75, 14.5}}) {
    LightcurvePoint p;
    p.time = t;
    p.magnitude = m;
    plot.points.push_back(p);
  }
  plot.xMin = 2458786.0;
  plot.xMax = 2458787.0;
  plot.xLabelOffset = -2458786.0;
  plot.xLabelFactor = 24.0;
  plot.yMin = 14.3;
  plot.yMax = 14.7;
  plot.Recreate();
  TempDir dir;
  const std::string path = (dir.path() / "plot.png").string();
  ASSERT_EQ(plot.SaveImage(path), 0);
  const QImage image(QString::fromStdString(path));
  ASSERT_FALSE(image.isNull());
  const int width = image.width(), height = image.height();

  // The layout rules: title, notes and legend hidden.
  const LightcurvePlotContext& c = plot.Context();
  const int h = LightcurveTextSize(plot.TickFont(), " 99999.00").height();
  const int th = LightcurveTextSize(plot.AxisTitleFont(), "test").height();
  EXPECT_EQ(c.plotTop, 40);
  EXPECT_EQ(c.plotRight, width - 40);
  EXPECT_EQ(c.plotBottom, height - th - h - 25);
  const int midX = (c.plotLeft + c.plotRight) / 2, midY = (c.plotTop + c.plotBottom) / 2;
  EXPECT_TRUE(Dark(image, c.plotLeft, midY));
  EXPECT_TRUE(Dark(image, c.plotRight, midY));
  EXPECT_TRUE(Dark(image, midX, c.plotTop));
  EXPECT_TRUE(Dark(image, midX, c.plotBottom));
  EXPECT_FALSE(Dark(image, midX, midY + 7));

  // The horizontal span: half a label in from each side; the labels show hours from xMin.
  const QFontMetrics m(plot.TickFont());
  const int labelWidth = std::max(m.horizontalAdvance("0.00"), m.horizontalAdvance("24.00"));
  const int xPixelMin = c.plotLeft + labelWidth / 2, xPixelMax = c.plotRight - labelWidth / 2;
  EXPECT_EQ(plot.XPixelMin(), xPixelMin);
  EXPECT_EQ(plot.XPixelMax(), xPixelMax);
  const int ticks = (c.plotRight - c.plotLeft - labelWidth) / (2 * labelWidth) + 1;
  for (int k = 0; k < ticks; ++k) {
    // Tick k at k steps of (xMax - xMin) / (ticks - 1) in hours, mapped back to a JD.
    const double hours = k * ((plot.xMax - plot.xMin) / (ticks - 1) * 24.0);
    const double jd = hours / 24.0 - plot.xLabelOffset;
    const int x =
        Trunc(xPixelMin + (jd - plot.xMin) / (plot.xMax - plot.xMin) * (xPixelMax - xPixelMin));
    EXPECT_TRUE(Dark(image, x, c.plotBottom - 5)) << "time tick " << k;
  }

  // The magnitude scale: ticks two label heights apart over the plot's height.
  MagnitudeTickInput in{c.plotTop, c.plotBottom, h, 10, 14.3, 14.7, false, false, &g};
  const MagnitudeTicks t = ComputeMagnitudeTicks(in);
  const int yTop = c.plotTop, yBottom = c.plotBottom - h / 2 - 10;
  auto row = [&](double mag) {
    return yTop + (mag - t.shownMin) / (t.shownMax - t.shownMin) * (yBottom - yTop);
  };
  for (double v : t.Values()) {
    const int y = Trunc(row(v) + h / 2 + 0.5);
    if (y > c.plotTop + 1 && y < c.plotBottom - 1) {
      EXPECT_TRUE(Dark(image, c.plotLeft + 6, y)) << "magnitude tick " << v;
    }
  }
  // A rectangle dragged around the middle point selects it alone; a click on nothing clears.
  QWidget* widget = plot.GetWidget();
  const auto at = [&](const LightcurvePoint& p) {
    return QPoint(Trunc(xPixelMin + (p.time - plot.xMin) * (xPixelMax - xPixelMin)),
                  Trunc(row(p.magnitude)) + h / 2);
  };
  const QPoint middle = at(plot.points[1]);
  QTest::mousePress(widget, Qt::LeftButton, {}, middle - QPoint(20, 20));
  QTest::mouseMove(widget, middle + QPoint(20, 20));
  EXPECT_TRUE(plot.bandActive);
  const QImage dragging = plot.Render();
  EXPECT_EQ(dragging.pixel(middle.x() - 20, middle.y()), qRgb(240, 0, 0));
  // The read-out box starts 7 pixels right of the rectangle.
  EXPECT_EQ(dragging.pixel(middle.x() + 30, middle.y() - 18), qRgb(0, 0, 0));
  QTest::mouseRelease(widget, Qt::LeftButton, {}, middle + QPoint(20, 20));
  EXPECT_FALSE(plot.bandActive);
  EXPECT_EQ(plot.points[0].highlighted, 0);
  EXPECT_EQ(plot.points[1].highlighted, 1);
  EXPECT_EQ(plot.points[2].highlighted, 0);
  QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(midX, c.plotTop + 20));
  EXPECT_EQ(plot.points[1].highlighted, 0);
  // A click within 3 pixels of a point takes it.
  QTest::mouseClick(widget, Qt::LeftButton, {}, at(plot.points[2]) + QPoint(2, -2));
  EXPECT_EQ(plot.points[2].highlighted, 1);
  plot.points[2].highlighted = 0;

  // Each point a plain 5-pixel symbol (2 x 2 black) at its time and magnitude; fainter lower.
  int previousY = 0;
  for (const LightcurvePoint& p : plot.points) {
    const int x = Trunc(xPixelMin + (p.time - plot.xMin) * (xPixelMax - xPixelMin));
    const int y = Trunc(row(p.magnitude)) + h / 2;
    EXPECT_TRUE(Dark(image, x - 1, y - 1)) << p.time;
    EXPECT_TRUE(Dark(image, x, y)) << p.time;
    EXPECT_FALSE(Dark(image, x + 6, y)) << p.time;
    if (p.magnitude == 14.6) {
      EXPECT_GT(y, previousY);
    }
    previousY = y;
  }
}

}  // namespace

// An imported ALCDEF block plots its own magnitudes whichever corrections it declares: the
// times' light-time correction does not stand for reduced magnitudes.
TEST(LightcurveDlgUiTest, AlcdefBlockPlotsTheFileSpanForEveryCorrectionItDeclares) {
  const double mags[] = {14.10, 14.35, 14.62, 14.20};
  const double fileSpan = 14.62 - 14.10;
  for (const char* ltc : {"NONE", "AVERAGE", "POINT"}) {
    for (const char* reduced : {"NONE", "AVERAGE", "POINT"}) {
      const std::string name = std::string("LTCAPP=") + ltc + " REDUCEDMAGS=" + reduced;
      ScopedDataDir data;
      TempDir dir;
      MessageBoxRecorder boxes;
      std::string text =
          "STARTMETADATA\r\nOBJECTNUMBER=433\r\nOBJECTNAME=Eros\r\n"
          "SESSIONDATE=2024-03-01\r\nSESSIONTIME=03:00:00\r\nMPCCODE=W84\r\n"
          "EXPJD=MID\r\nMAGBAND=V\r\nDIFFERMAGS=FALSE\r\nLTCTYPE=LIGHTTIME\r\n"
          "LTCDAYS=0.004\r\nUCORMAG=-2.5\r\nDELIMITER=PIPE\r\n";
      text += PrintfText("LTCAPP=%s\r\nREDUCEDMAGS=%s\r\nENDMETADATA\r\n", ltc, reduced);
      for (int i = 0; i < 4; ++i)
        text += PrintfText("DATA=%f|%+.3f|0.010\r\n", 2460370.6 + 0.01 * i, mags[i]);
      text += "ENDDATA\r\n";
      const std::string path = (dir.path() / "block.txt").string();
      WriteFileBytes(path, std::vector<unsigned char>(text.begin(), text.end()));

      CPhotometryDlg sets(nullptr);
      ASSERT_TRUE(sets.Create());
      const auto previous = platform::ui::SetChooserHandler(
          [&](const platform::ui::ChooserRequest&) { return std::optional<std::string>(path); });
      ChooseMenuItem(sets, "&File", "&Import ALCDEF");
      platform::ui::SetChooserHandler(previous);
      ASSERT_EQ(sets.Session().sets.size(), 1u) << name;
      ChooseMenuItem(sets, "&Plot", "Plot &all sets");
      CLightcurveDlg* lc = sets.Lightcurve();
      ASSERT_NE(lc, nullptr);
      EXPECT_EQ(lc->Options().lightTimeCorrection, std::string(ltc) != "NONE") << name;
      EXPECT_EQ(lc->Options().hgCorrection, std::string(reduced) != "NONE") << name;
      const auto span = [&] {
        const LightcurveExtents x = GetExtents(lc->PlotPoints());
        return x.faintest->magnitude - x.brightest->magnitude;
      };
      ASSERT_EQ(lc->PlotPoints().size(), 4u) << name;
      EXPECT_NEAR(span(), fileSpan, 1e-9) << name;
      // H-G turned off and on again keeps the file's reduced magnitudes.
      ChooseMenuItem(*lc, "&Magnitude", "Use (H-G) correction");
      ChooseMenuItem(*lc, "&Magnitude", "Use (H-G) correction");
      EXPECT_NEAR(span(), fileSpan, 1e-9) << name;
      EXPECT_EQ(boxes.boxes().size(), std::string(reduced) == "NONE" ? 2u : 0u) << name;
    }
  }
}
