// The period windows of the lightcurve: Period Search from the lightcurve's Period menu, the
// periodogram and the period list its search fills, and the Period Manager.

#include <gtest/gtest.h>

#include <QAbstractSlider>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <cmath>
#include <sstream>

#include "foundation/printf_text.h"
#include "lightcurves/ui/lightcurve_test_windows.h"
#include "lightcurves/ui/period_list_dlg.h"
#include "lightcurves/ui/period_manager_dlg.h"
#include "lightcurves/ui/period_search_dlg.h"
#include "lightcurves/ui/period_tools.h"
#include "lightcurves/ui/periodogram_dlg.h"
#include "platform/cpu_count.h"
#include "tests/template_checks.h"
#include "tests/window_shot.h"

namespace {

using namespace varnu::test;
using S = CPeriodSearchDlg;

void WaitForSearchEnd(CPeriodSearchDlg& search) {
  ASSERT_TRUE(QTest::qWaitFor([&] { return !search.Busy(); }, 600000));
}

// The lightcurve window with a Period Search window opened from its menu.
struct SearchWindows : Windows {
  CLightcurveDlg* lc = nullptr;
  CPeriodSearchDlg* search = nullptr;
  explicit SearchWindows(void (*addNights)(PhotometrySession&) = AddTwoNights)
      : Windows(addNights) {
    lc = Open();
    EXPECT_NE(lc, nullptr);
    if (!lc) return;
    ChooseMenuItem(*lc, "P&eriod", "&Find Period...");
    search = lc->Tools().Search();
    EXPECT_NE(search, nullptr);
  }
  std::string Text(int id) const { return search->GetDlgItemText(id); }
};

TEST(PeriodWindowsUiTest, TemplateTextsFit) {
  ScopedDataDir data;
  for (int id : {497, 493, 513, 712}) ExpectTemplateTextsFit(id);
}

// The user's road: a search run from the window, its period applied to the raw plot (which
// turns phased), the spectrum saved as CSV, two periods kept and one subtracted.
TEST(PeriodWindowsUiTest, SearchApplySaveSpectrumAndManageTwoPeriods) {
  SearchWindows w;
  ASSERT_TRUE(w.search);
  CLightcurveDlg& lc = *w.lc;
  ASSERT_EQ(lc.PlotMode(), kPlotRaw);
  // The lightcurve's display unit (hours) is the search's unit.
  EXPECT_EQ(w.search->Settings().timeUnit, 2);
  EXPECT_EQ(w.Text(S::kStart), "0.500");
  EXPECT_EQ(w.Text(S::kStop), "12.000");
  Type(*w.search, S::kStart, "2");
  Type(*w.search, S::kStop, "12");
  Type(*w.search, S::kSteps, "4000");
  EXPECT_EQ(w.Text(S::kStepSize), "0.002500");
  Choose(*w.search, S::kThreads, std::min(2, w.search->Processors()) - 1);
  PressButton(*w.search, "Find Period");
  EXPECT_EQ(w.Text(S::kFind), "Abort");
  WaitForSearchEnd(*w.search);
  EXPECT_EQ(w.Text(S::kFind), "Find Period");

  // The settings as typed went to the file at the start.
  const auto file = ReadFileBytes(w.data.path() / "period_search_settings.dat");
  ASSERT_EQ(file.size(), 57u);
  EXPECT_EQ(Get<double>(file, 4), 2.0);
  EXPECT_EQ(Get<std::int32_t>(file, 20), 4000);

  // The best period is the lightcurve's; the raw plot turned phased at it.
  const double found = w.search->Period() * 24;
  EXPECT_NEAR(found, kTruthHours, 0.01);
  EXPECT_TRUE(w.search->SolutionValid());
  EXPECT_EQ(lc.PlotMode(), kPlotPhased);
  EXPECT_EQ(lc.Plot().Title().plotType, "Phased Plot");
  EXPECT_EQ(lc.Plot().Notes().text.rfind("Period: 5.12", 0), 0u) << lc.Plot().Notes().text;
  EXPECT_NEAR(std::atof(w.Text(S::kPeriod).c_str()), found, 1e-5);
  EXPECT_EQ(lc.Plot().curve.size(), 1000u);
  EXPECT_NEAR(w.search->Amplitude(), 0.5, 0.08);

  // The periodogram: every trial, titled in the search's unit.
  CPeriodogramDlg* periodogram = lc.Tools().Periodogram();
  ASSERT_NE(periodogram, nullptr);
  EXPECT_EQ(periodogram->Plot().points.size(), 4000u);
  EXPECT_EQ(periodogram->Plot().xTitle, "Hours");
  EXPECT_NEAR(periodogram->Plot().xMin * 24, 2.0, 1e-9);
  EXPECT_EQ(periodogram->Plot().Title().ComposeText(*periodogram->Plot().settingsSource().graph),
            "Period Spectrum");

  // The period list: best first, the factors relative to it.
  CPeriodListDlg* list = lc.Tools().List();
  ASSERT_NE(list, nullptr);
  ASSERT_GE(list->List().GetItemCount(), 2);
  EXPECT_EQ(list->List().GetColumnHeading(1), "Period (hours)");
  EXPECT_EQ(list->List().GetItemText(0, 4), "1.000000");
  EXPECT_NEAR(std::atof(list->List().GetItemText(0, 1).c_str()), found, 1e-5);
  EXPECT_TRUE(SaveWindowShot(*w.search->GetWidget(), "period_search"));
  EXPECT_TRUE(SaveWindowShot(*periodogram->GetWidget(), "periodogram"));

  // Saved as spectrum.CSV: the name gets ".csv", the rows are the trials in hours.
  TempDir dir;
  const std::string chosen = (dir.path() / "spectrum.CSV").string();
  auto previous = platform::ui::SetChooserHandler(
      [&](const platform::ui::ChooserRequest&) { return std::optional<std::string>(chosen); });
  w.boxes.AnswerWith(platform::IDNO);
  ChooseMenuItem(*periodogram, "&File", "Save &CSV...");
  platform::ui::SetChooserHandler(previous);
  EXPECT_EQ(w.boxes.boxes().back().text, "CSV file saved OK\r\nWould you like to open it?");
  const auto csv = ReadFileBytes(dir.path() / "spectrum.CSV.csv");
  std::istringstream rows(std::string(csv.begin(), csv.end()));
  std::string line;
  std::getline(rows, line);
  EXPECT_EQ(line, "Period(hours),RMSE\r");
  double bestPeriod = 0, bestRmse = 1e9, first = 0;
  int count = 0;
  while (std::getline(rows, line)) {
    double period = 0, rmse = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "%lf,%lf", &period, &rmse), 2) << line;
    if (count++ == 0) first = period;
    if (rmse < bestRmse) bestRmse = rmse, bestPeriod = period;
  }
  EXPECT_EQ(count, 4000);
  EXPECT_NEAR(first, 2.0, 1e-6);
  EXPECT_NEAR(bestPeriod, found, 0.01);

  // The RMSE range control is inverted: its selection is the negated, swapped RMSE range.
  CAxisRangeCtrl& vertical = periodogram->VerticalRange();
  EXPECT_EQ(vertical.range.lowValue, -periodogram->Plot().yMax);
  vertical.range.lowValue = -10;
  vertical.range.highValue = -2;
  vertical.onRangeChanged(vertical.callbackOwner);
  EXPECT_EQ(periodogram->Plot().yMin, 2);
  EXPECT_EQ(periodogram->Plot().yMax, 10);
  // Saved as PNG: the extension typed is replaced.
  const std::string png = (dir.path() / "spectrum.bmp").string();
  previous = platform::ui::SetChooserHandler(
      [&](const platform::ui::ChooserRequest&) { return std::optional<std::string>(png); });
  ChooseMenuItem(*periodogram, "&File", "Save &PNG...");
  platform::ui::SetChooserHandler(previous);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "spectrum.png"));

  // Period 1 from the found period; with it subtracted only the noise is left.
  ChooseMenuItem(lc, "P&eriod", "Manage Dual Periods...");
  CPeriodManagerDlg* manager = lc.Tools().Manager();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->List().GetColumnHeading(1), "Period (hours)");
  EXPECT_EQ(manager->List().GetItemText(0, 1), "---");
  PressButton(*manager, "Load Period 1 Search Parameters");
  EXPECT_EQ(w.boxes.boxes().back().text,
            "Search parameters for this period have not yet been initialized");
  PressButton(*manager, "Update Period 1 from Current Period");
  const DualPeriodEntry one = manager->Entries()[0];
  EXPECT_EQ(one.period, w.search->Period());
  EXPECT_LT(one.rmse, 3.0);
  EXPECT_EQ(one.previousRmse, -1);
  EXPECT_EQ(manager->List().GetItemText(0, 2), "---");
  const PhotoEntry& e0 = *w.sets.Session().sets[0]->entries[0];
  EXPECT_NEAR(e0.magCorrection1, e0.magMeasured, 0.05);
  PressButton(*manager, "Update Period 1 from Current Period");
  EXPECT_EQ(manager->Entries()[0].previousRmse, one.rmse);

  PressButton(*manager, "View data with period 1 subtracted");
  EXPECT_EQ(lc.Options().correctionFlags, 1);
  double sum = 0;
  for (const LightcurvePoint& p : lc.Plot().points) sum += p.magnitude * p.magnitude;
  EXPECT_LT(std::sqrt(sum / lc.Plot().points.size()), 0.03);

  // Period 2: a period typed into the box, fitted to what is left of period 1.
  Type(*w.search, S::kPeriod, "3.7");
  EXPECT_NEAR(w.search->Period() * 24, 3.7, 1e-12);
  PressButton(*manager, "Update Period 2 from Current Period");
  EXPECT_NEAR(manager->Entries()[1].period * 24, 3.7, 1e-12);
  EXPECT_EQ(manager->List().GetItemText(1, 1), "3.700000");
  const double residual2 = e0.magCorrection2;
  EXPECT_LT(std::abs(residual2), 0.05);
  PressButton(*manager, "View data with both periods subtracted");
  EXPECT_EQ(lc.Options().correctionFlags, 3);

  // Period 1's search parameters back in the search window.
  Type(*w.search, S::kStart, "7");
  PressButton(*manager, "Load Period 1 Search Parameters");
  EXPECT_EQ(w.Text(S::kStart), "2");
  EXPECT_EQ(w.search->Settings().start, 2.0);
}

constexpr double kDriftTruthHours = 7.213;
constexpr double kNightDrift[] = {0.0, 0.055, 0.11};

// Nights `spacing` days apart from t0, an entry every `step` days for `length` days, each the
// magnitude at its time plus noise; one set a night, or one for all.
struct NightPlan {
  int nights = 1;
  double spacing = 1.0, length = 0.3, step = 0.004, noise = 0.01;
  unsigned seed = 1;
  bool setPerNight = false;
  const char* band = "V";
};
constexpr double kT0 = 2460300.6;

template <class Magnitude>
void AddPlannedNights(PhotometrySession& session, const NightPlan& plan, Magnitude magnitude) {
  std::mt19937 random(plan.seed);
  std::normal_distribution<double> noise(0.0, plan.noise);
  for (int night = 0; night < plan.nights; ++night) {
    if (night == 0 || plan.setPerNight) {
      session.sets.push_back(std::make_unique<PhotoSet>(night + 1));
      std::strcpy(session.sets.back()->metadata->filter, plan.band);
    }
    const double begin = kT0 + plan.spacing * night;
    for (double t = begin; t < begin + plan.length; t += plan.step) {
      PhotoEntry e;
      e.jd = t;
      e.magMeasured = magnitude(t) + noise(random);
      e.magError = plan.noise;
      std::strcpy(e.bandText, plan.band);
      session.sets.back()->Add(std::move(e));
    }
  }
  session.Renumber();
}

// Three nights two days apart whose magnitudes drift 0.11 mag over the four days, as the
// distances and the phase angle move them.
void AddThreeDriftingNights(PhotometrySession& session) {
  AddPlannedNights(session, {3, 2.0, 0.28, 0.004, 0.01, 5, true, "R"}, [](double t) {
    const double phase = (t - kT0) / (kDriftTruthHours / 24);
    return 15.2 + 0.11 * (t - kT0) / 4.0 + 0.22 * std::cos(4 * M_PI * phase) +
           0.06 * std::sin(2 * M_PI * phase);
  });
}

// With the window's defaults each night gets its own zero point beside the Fourier terms: the
// drift cannot pull the period away, and the fitted offsets are shown with the period.
TEST(PeriodWindowsUiTest, NightlyZeroPointsAbsorbADrift) {
  SearchWindows w(AddThreeDriftingNights);
  ASSERT_TRUE(w.search);
  EXPECT_EQ(w.search->Settings(), PeriodSearchSettings{});
  PressButton(*w.search, "Find Period");
  WaitForSearchEnd(*w.search);
  const double found = w.search->Period() * 24;
  const double error = std::max(w.search->Uncertainty(), w.search->SearchStep() / 24) * 24;
  EXPECT_NEAR(found, kDriftTruthHours, error);
  const std::vector<double>& offsets = w.search->ZeroPointOffsets();
  ASSERT_EQ(offsets.size(), 3u);
  for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(offsets[k], kNightDrift[k], 0.01) << k;
  const std::string notes = w.lc->Plot().Notes().text;
  EXPECT_NE(notes.find("Zero points: 1: +0.000  2: +0.05"), std::string::npos) << notes;
}

constexpr double kSinusoidHours = 9.6;

// Eight nights of a star varying as a sine.
void AddSinusoidNights(PhotometrySession& session) {
  AddPlannedNights(session, {8, 1.0, 0.3, 0.005, 0.01, 8, false, "V"}, [](double t) {
    return 11.0 + 0.2 * std::sin(2 * M_PI * (t - kT0) / (kSinusoidHours / 24));
  });
}

// At the default order a sine is best fitted at twice its period; the Period List says which
// row is its period.
TEST(PeriodWindowsUiTest, TheListMarksTheTruePeriodOfASine) {
  SearchWindows w(AddSinusoidNights);
  ASSERT_TRUE(w.search);
  Type(*w.search, S::kStart, "2");
  Type(*w.search, S::kStop, "24");
  PressButton(*w.search, "Find Period");
  WaitForSearchEnd(*w.search);
  EXPECT_NEAR(w.search->Period() * 24, 2 * kSinusoidHours, 0.05);
  CPeriodListDlg* list = w.lc->Tools().List();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->List().GetColumnHeading(6), "Note");
  int marked = -1;
  for (int row = 0; row < list->List().GetItemCount(); ++row)
    if (!list->List().GetItemText(row, 6).empty()) {
      EXPECT_EQ(marked, -1) << "a second row is marked: " << row;
      marked = row;
    }
  ASSERT_GE(marked, 1);
  EXPECT_EQ(list->List().GetItemText(marked, 6),
            "Half the best: the period of a sinusoidal variation");
  EXPECT_NEAR(std::atof(list->List().GetItemText(marked, 1).c_str()), kSinusoidHours, 0.02);
}

// The lightcurve's Time menu is the search window's unit too: the range is converted, and
// the period, the periodogram and the list follow.
TEST(PeriodWindowsUiTest, TheTimeMenuChangesTheSearchUnit) {
  SearchWindows w;
  ASSERT_TRUE(w.search);
  Type(*w.search, S::kStart, "4");
  Type(*w.search, S::kStop, "6");
  Type(*w.search, S::kSteps, "1000");
  PressButton(*w.search, "Find Period");
  WaitForSearchEnd(*w.search);
  const double period = w.search->Period();
  ChooseMenuItem(*w.lc, "&Time", "&Minutes");
  EXPECT_EQ(w.search->Settings().timeUnit, 1);
  EXPECT_EQ(w.Text(S::kStart), "240.000");
  EXPECT_EQ(w.Text(S::kStop), "360.000");
  EXPECT_NEAR(std::atof(w.Text(S::kPeriod).c_str()), period * 1440, 1e-5);
  EXPECT_EQ(w.lc->Tools().List()->List().GetColumnHeading(1), "Period (minutes)");
  EXPECT_EQ(w.lc->Tools().Periodogram()->Plot().xTitle, "Minutes");
  EXPECT_EQ(w.lc->Plot().Notes().text.find("minutes") == std::string::npos, false)
      << w.lc->Plot().Notes().text;
  ChooseMenuItem(*w.lc, "&Time", "&Days");
  EXPECT_EQ(w.search->Settings().timeUnit, 3);
  EXPECT_EQ(w.Text(S::kStop), "0.250");
}

constexpr double kEclipseHours = 14.4;

// Six nights of an eclipsing star: constant outside a Gaussian eclipse of 0.8 mag.
void AddEclipseNights(PhotometrySession& session) {
  AddPlannedNights(session, {6, 1.0, 0.3, 0.004, 0.005, 4, false, "V"}, [](double t) {
    const double phase = std::fmod((t - kT0) / (kEclipseHours / 24), 1.0);
    return 10.0 + 0.8 * std::exp(-std::pow((phase - 0.5) / 0.05, 2) / 2);
  });
}

double Faintest(const LightcurvePointList& points) {
  double m = 0;
  for (const LightcurvePoint& p : points) m = std::max(m, p.magnitude);
  return m;
}

// The default fence about the magnitudes' quartiles cuts the eclipse away, and the notes say
// how many points it left out; with a period the fence is about the fitted model and the
// eclipse stays.
TEST(PeriodWindowsUiTest, TheOutlierFenceSaysWhatItLeftOutAndFollowsTheModel) {
  SearchWindows w(AddEclipseNights);
  ASSERT_TRUE(w.search);
  const std::size_t all = w.sets.Session().sets[0]->entries.size();
  const std::size_t shown = w.lc->Plot().points.size();
  EXPECT_LT(Faintest(w.lc->Plot().points), 10.3);
  ASSERT_LT(shown, all - 40);
  EXPECT_NE(
      w.lc->Plot().Notes().text.find(PrintfText(
          "Left out as outliers: %zu of %zu (3.0 x IQR of the magnitudes)", all - shown, all)),
      std::string::npos)
      << w.lc->Plot().Notes().text;

  Choose(*w.search, S::kOrder, 7);
  Type(*w.search, S::kPeriod, PrintfText("%.1f", kEclipseHours));
  EXPECT_GT(Faintest(w.lc->Plot().points), 10.7);
  const std::size_t kept = w.lc->Plot().points.size();
  EXPECT_GE(kept, all - all / 50);
  const std::string notes = w.lc->Plot().Notes().text;
  if (kept < all)
    EXPECT_NE(notes.find("about the fitted model"), std::string::npos) << notes;
  else
    EXPECT_EQ(notes.find("Left out"), std::string::npos) << notes;
}

// A negative Start, or a Stop not above the Start, is refused before anything runs.
TEST(PeriodWindowsUiTest, ARangeWithoutPositivePeriodsIsRefused) {
  SearchWindows w;
  ASSERT_TRUE(w.search);
  const struct { const char *start, *stop; } cases[] = {{"-1", "12"}, {"5", "3"}, {"4", "4"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " .. " + c.stop);
    const std::size_t before = w.boxes.boxes().size();
    Type(*w.search, S::kStart, c.start);
    Type(*w.search, S::kStop, c.stop);
    PressButton(*w.search, "Find Period");
    EXPECT_FALSE(w.search->Busy());
    EXPECT_EQ(w.Text(S::kFind), "Find Period");
    ASSERT_EQ(w.boxes.boxes().size(), before + 1);
    EXPECT_EQ(w.boxes.boxes().back().text, "Start must be 0 or more, and Stop larger than Start");
    EXPECT_FALSE(w.search->SolutionValid());
  }
  EXPECT_FALSE(std::filesystem::exists(w.data.path() / "period_search_settings.dat"));
}

TEST(PeriodWindowsUiTest, UnitsAdjustButtonsAndPhaseShift) {
  SearchWindows w;
  ASSERT_TRUE(w.search);
  Choose(*w.search, S::kUnit, 1);
  EXPECT_EQ(w.Text(S::kStart), "30.000");
  EXPECT_EQ(w.Text(S::kStop), "720.000");
  EXPECT_EQ(w.lc->Display().timeUnit, 1);
  Choose(*w.search, S::kUnit, 2);
  EXPECT_EQ(w.Text(S::kStart), "0.500");
  EXPECT_EQ(w.Text(S::kStop), "12.000");

  const struct {
    int unit;
    const char* typed;
    const char* button;
    double hours;
  } cases[] = {
      {2, "5", "+0.10", 5.1},           {2, "5", "-0.50", 4.5},    {1, "300", "+0.10", 300.1 / 60},
      {1, "300", "-0.01", 299.99 / 60}, {3, "0.5", "+0.50", 24.0},
  };
  for (const auto& c : cases) {
    Choose(*w.search, S::kUnit, c.unit);
    Type(*w.search, S::kPeriod, c.typed);
    PressButton(*w.search, c.button);
    EXPECT_NEAR(w.search->Period() * 24, c.hours, 1e-9) << c.typed << c.button;
    EXPECT_EQ(w.Text(S::kPeriod), PrintfText("%f", DaysToTimeUnit(c.hours / 24, c.unit)));
  }
  EXPECT_EQ(w.lc->PlotMode(), kPlotPhased);

  // The amplitude limits are open only with thresholding.
  EXPECT_FALSE(w.search->GetDlgItem(S::kMinAmp)->IsWindowEnabled());
  PressButton(*w.search, "Apply amplitude thresholding");
  EXPECT_TRUE(w.search->GetDlgItem(S::kMinAmp)->IsWindowEnabled());
  EXPECT_TRUE(w.search->GetDlgItem(S::kMaxAmp)->IsWindowEnabled());
  EXPECT_EQ(w.search->Settings().amplitudeThresholding, 1);

  // A period of 0 or below is not taken.
  Choose(*w.search, S::kUnit, 2);
  Type(*w.search, S::kPeriod, "0.3");
  PressButton(*w.search, "-0.50");
  EXPECT_NEAR(w.search->Period() * 24, 0.3, 1e-9);
  Type(*w.search, S::kPeriod, "0");
  EXPECT_NEAR(w.search->Period() * 24, 0.3, 1e-9);

  auto* slider = qobject_cast<QAbstractSlider*>(w.search->GetDlgItem(S::kSlider)->GetWidget());
  ASSERT_NE(slider, nullptr);
  slider->setSliderPosition(125);
  slider->triggerAction(QAbstractSlider::SliderMove);
  EXPECT_EQ(w.Text(S::kShiftGroup), "Shift Phase (0.50)");
  EXPECT_EQ(w.search->PhaseShift(), 0.5);
  EXPECT_NEAR(w.lc->Plot().timeOffset, 0.5 * w.search->Period(), 1e-12);
}

// Closing the window while its workers run stops and joins them; no result arrives afterwards.
TEST(PeriodWindowsUiTest, ClosingStopsARunningSearch) {
  SearchWindows w;
  ASSERT_TRUE(w.search);
  Type(*w.search, S::kSteps, "50000000");
  PressButton(*w.search, "Find Period");
  ASSERT_TRUE(w.search->Busy());
  PressButton(*w.search, "Abort");
  EXPECT_EQ(w.Text(S::kFind), "Aborting...");
  WaitForSearchEnd(*w.search);
  // The trials made before the abort are the periodogram's.
  ASSERT_NE(w.lc->Tools().Periodogram(), nullptr);
  EXPECT_LT(w.lc->Tools().Periodogram()->Plot().points.size(), 50000000u);

  PressButton(*w.search, "Find Period");
  ASSERT_TRUE(w.search->Busy());
  w.search->SendMessage(platform::ui::WM_CLOSE);
  EXPECT_EQ(w.lc->Tools().Search(), nullptr);
  EXPECT_FALSE(w.search->Busy());
}

TEST(PeriodWindowsUiTest, PeriodogramScaleAndCsvNames) {
  SearchWindows w;
  ASSERT_TRUE(w.search);
  CPeriodogramDlg* p = w.lc->Tools().OpenPeriodogram();
  ASSERT_NE(p, nullptr);
  const double xMin = p->Plot().xMin;
  p->FitAxesToData();
  EXPECT_EQ(p->Plot().xMin, xMin);
  ChooseMenuItem(*p, "&Scale", "&Log");
  EXPECT_TRUE(p->Plot().logX);
  EXPECT_TRUE(p->GetMenu()->IsMenuItemChecked(33165));
  const auto conf = ReadFileBytes(w.data.path() / "periodogram_conf.dat");
  ASSERT_EQ(conf.size(), 5u);
  EXPECT_EQ(Get<std::int32_t>(conf, 0), 0x1ffff);
  EXPECT_EQ(conf[4], 1);
  p = w.lc->Tools().OpenPeriodogram();
  EXPECT_TRUE(p->Plot().logX);
  EXPECT_TRUE(p->GetMenu()->IsMenuItemChecked(33165));

  TempDir dir;
  w.boxes.AnswerWith(platform::IDNO);
  for (auto [typed, written] : {std::pair{"spectrum", "spectrum.csv"},
                                {"spectrum.CSV", "spectrum.CSV.csv"},
                                {"a.csv.txt", "a.csv.txt.csv"},
                                {"b.csv", "b.csv"}}) {
    const std::string chosen = (dir.path() / typed).string();
    auto previous = platform::ui::SetChooserHandler(
        [&](const platform::ui::ChooserRequest&) { return std::optional<std::string>(chosen); });
    ChooseMenuItem(*p, "&File", "Save &CSV...");
    platform::ui::SetChooserHandler(previous);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / written)) << typed;
  }
  const auto csv = ReadFileBytes(dir.path() / "b.csv");
  EXPECT_EQ(std::string(csv.begin(), csv.end()), "Period(days),RMSE\r\n");
}

TEST(PeriodWindowsUiTest, PeriodListFactorsAndRowChoice) {
  SearchWindows w;
  ASSERT_TRUE(w.search);
  CPeriodListDlg* list = w.lc->Tools().OpenList();
  ASSERT_NE(list, nullptr);
  const struct {
    std::vector<double> hours, rmse;
    std::vector<const char*> x, y;
  } cases[] = {
      {{3.0, 6.0, 1.5},
       {2.0, 3.0, 5.0},
       {"1.000000", "2.000000", "0.500000"},
       {"1.000000", "1.500000", "2.500000"}},
      {{3.0, 6.0}, {0.0, 3.0}, {"1.000000", "2.000000"}, {"1.000000", "0.000000"}},
  };
  for (const auto& c : cases) {
    list->candidates.clear();
    for (std::size_t k = 0; k < c.hours.size(); ++k) {
      PeriodCandidate candidate;
      candidate.period = c.hours[k] / 24;
      candidate.rmse = c.rmse[k];
      list->candidates.push_back(candidate);
    }
    list->unit = 2;
    list->Refresh();
    ASSERT_EQ(list->List().GetItemCount(), static_cast<int>(c.hours.size()));
    for (std::size_t k = 0; k < c.hours.size(); ++k) {
      EXPECT_EQ(list->List().GetItemText(static_cast<int>(k), 4), c.x[k]);
      EXPECT_EQ(list->List().GetItemText(static_cast<int>(k), 5), c.y[k]);
    }
  }
  // A chosen row is the search window's period, in its unit.
  list->List().SetItemState(1, platform::ui::LVIS_SELECTED, platform::ui::LVIS_SELECTED);
  EXPECT_NEAR(w.search->Period() * 24, 6.0, 1e-9);
  EXPECT_EQ(w.lc->PlotMode(), kPlotPhased);
  // Sorting by period puts the 3-hour row first.
  list->List().OnHeaderClicked(1);
  EXPECT_EQ(list->List().GetItemText(0, 1), "3.000000");
}

TEST(PeriodWindowsUiTest, ManagerRefusesWithoutItsWindows) {
  Windows w;
  CLightcurveDlg* lc = w.Open();
  ASSERT_NE(lc, nullptr);
  ChooseMenuItem(*lc, "P&eriod", "Manage Dual Periods...");
  CPeriodManagerDlg* manager = lc->Tools().Manager();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->List().GetColumnHeading(1), "Period (hours)");
  EXPECT_TRUE(manager->IsDlgButtonChecked(CPeriodManagerDlg::kNoSubtraction));
  PressButton(*manager, "Update Period 1 from Current Period");
  EXPECT_EQ(w.boxes.boxes().back().text,
            "Period search window not open\r\nPlease conduct a period search first");
  ChooseMenuItem(*lc, "P&eriod", "&Find Period...");
  PressButton(*manager, "Update Period 2 from Current Period");
  EXPECT_EQ(w.boxes.boxes().back().text,
            "Invalid solution -- please conduct a period search first");
  Choose(*lc->Tools().Search(), S::kUnit, 1);
  PressButton(*manager, "View data with no subtraction");
  EXPECT_EQ(manager->List().GetColumnHeading(1), "Period (minutes)");
  EXPECT_EQ(manager->Entries()[1].period, -1);
}

}  // namespace

namespace {

// One night of a sine of 0.2 mag, span and period in tenths of an hour, a point every 3.5 to
// 4.5 minutes; which of these nights a search beyond the span wins depends on the noise.
template <int kSpanTenths, int kPeriodTenths, unsigned kSeed>
void AddSineNight(PhotometrySession& session) {
  std::mt19937 random(kSeed);
  std::normal_distribution<double> noise(0.0, 0.01);
  std::uniform_real_distribution<double> jitter(0.0, 1.0);
  session.sets.push_back(std::make_unique<PhotoSet>(1));
  std::strcpy(session.sets.back()->metadata->filter, "V");
  const double span = kSpanTenths / 240.0, period = kPeriodTenths / 240.0;
  for (double t = kT0; t <= kT0 + span; t += (3.5 + jitter(random)) / 1440) {
    PhotoEntry e;
    e.jd = t;
    e.magMeasured = 13.0 + 0.2 * std::sin(2 * M_PI * (t - kT0) / period) + noise(random);
    e.magError = 0.01;
    std::strcpy(e.bandText, "V");
    session.sets.back()->Add(std::move(e));
  }
  session.Renumber();
}

// A night searched with the window's defaults (0.5 to 12 hours, order 4) is never folded at a
// period longer than itself: the sine's own period is chosen with its amplitude, and the window
// says that the range reaches beyond the night.
TEST(PeriodWindowsUiTest, TheDefaultsNeverChooseAPeriodBeyondTheNight) {
  const struct {
    void (*add)(PhotometrySession&);
    double spanHours, periodHours;
    bool thresholding;
  } cases[] = {
      {AddSineNight<30, 16, 2>, 3.0, 1.6, false}, {AddSineNight<30, 25, 7>, 3.0, 2.5, false},
      {AddSineNight<80, 50, 1>, 8.0, 5.0, false}, {AddSineNight<29, 16, 1>, 2.9, 1.6, false},
      {AddSineNight<29, 16, 6>, 2.9, 1.6, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(PrintfText("span %.1f h, period %.1f h%s", c.spanHours, c.periodHours,
                            c.thresholding ? ", amplitude thresholding" : ""));
    SearchWindows w(c.add);
    ASSERT_TRUE(w.search);
    EXPECT_EQ(w.search->Settings(), PeriodSearchSettings{});
    if (c.thresholding) PressButton(*w.search, "Apply amplitude thresholding");
    PressButton(*w.search, "Find Period");
    WaitForSearchEnd(*w.search);
    EXPECT_NEAR(w.search->Period() * 24, c.periodHours, 0.01 * c.periodHours);
    EXPECT_NEAR(w.search->Amplitude(), 0.4, 0.05);
    EXPECT_EQ(w.lc->PlotMode(), kPlotPhased);
    const std::string note = w.Text(S::kNote);
    EXPECT_EQ(note.rfind("Periods over the data span of ", 0), 0u) << note;
    EXPECT_NE(note.find("up to the 12.000 hours tried"), std::string::npos) << note;
    CPeriodListDlg* list = w.lc->Tools().List();
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->List().GetItemCount(), 0);
    EXPECT_NEAR(std::atof(list->List().GetItemText(0, 1).c_str()), c.periodHours,
                0.01 * c.periodHours);
  }
}

// A period typed beyond the night is folded as asked, but said to be unconstrained, and the
// model's wild amplitude is not reported; a search over periods beyond the night chooses none.
TEST(PeriodWindowsUiTest, ATypedPeriodBeyondTheNightIsSaidToBeUnconstrained) {
  SearchWindows w(AddSineNight<29, 16, 1>);
  ASSERT_TRUE(w.search);
  Type(*w.search, S::kPeriod, "1.6");
  EXPECT_EQ(w.Text(S::kNote), "");
  EXPECT_NEAR(w.search->Amplitude(), 0.4, 0.05);
  EXPECT_EQ(w.search->GetPeriodText().find("unconstrained"), std::string::npos);
  Type(*w.search, S::kPeriod, "9.247");
  EXPECT_NEAR(w.search->Period() * 24, 9.247, 1e-9);
  EXPECT_EQ(
      w.Text(S::kNote).rfind("9.247000 hours is unconstrained: longer than the data span.", 0), 0u)
      << w.Text(S::kNote);
  EXPECT_LT(w.search->Amplitude(), 0.5);
  EXPECT_NE(w.lc->Plot().Notes().text.find("(unconstrained)"), std::string::npos)
      << w.lc->Plot().Notes().text;

  // A range wholly beyond the night chooses nothing and says so.
  Type(*w.search, S::kStart, "3.5");
  PressButton(*w.search, "Find Period");
  WaitForSearchEnd(*w.search);
  EXPECT_NEAR(w.search->Period() * 24, 9.247, 1e-9);
  const std::string note = w.Text(S::kNote);
  EXPECT_NE(note.find("No period tried is constrained by the data."), std::string::npos) << note;
  CPeriodListDlg* list = w.lc->Tools().List();
  ASSERT_NE(list, nullptr);
  ASSERT_GT(list->List().GetItemCount(), 0);
  EXPECT_EQ(list->List().GetItemText(0, 6), "Unconstrained: longer than the data span");
}

}  // namespace
