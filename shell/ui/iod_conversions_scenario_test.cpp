// A user's session with positions of a satellite written as a roving observer's MPC 80-column
// lines: "Convert > From MPC1992" in the IOD report window opened from the main menu makes IOD
// lines of them, "Initial TLE - Single Range" computes an element set from those that
// reproduces the positions, and "Convert > To MPC1992" writes them back, the second time with
// the active observatory.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "foundation/paths.h"
#include "foundation/printf_text.h"
#include "foundation/time_conversions.h"
#include "platform/ui/menu.h"
#include "reports/iod_report.h"
#include "reports/obs_line_readers.h"
#include "satellites/iod_conversion_test_text.h"
#include "satellites/iod_observations.h"
#include "satellites/observer_position.h"
#include "satellites/sat_input_lines.h"
#include "satellites/tle_lines.h"
#include "satellites/tle_observation_test_lines.h"
#include "satellites/tle_store.h"
#include "satellites/tle_test_lines.h"
#include "satellites/ui/report_iod_dlg.h"
#include "satellites/ui/tle_propagator_dlg.h"
#include "shell/ui/test_program.h"
#include "tests/menu_choice.h"
#include "tests/test_support.h"
#include "tests/window_shot.h"

namespace {

constexpr int kText = 1808;
constexpr std::int64_t kExactDaySteps = 54;  // seconds that a six-decimal day holds exactly

struct Fixture {
  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  Program p;
};

// "yyyy mm dd.dddddd" of a time whose day fraction six decimals hold.
std::string MpcDate(std::int64_t seconds) {
  const std::tm* t = TimeToCalendarUtc(&seconds);
  const std::int64_t ofDay = ((seconds % 86400) + 86400) % 86400;
  return PrintfText("%04i %02i %09.6f", t->tm_year + 1900, t->tm_mon + 1,
                    t->tm_mday + static_cast<double>(ofDay) / 86400.0);
}

std::string Sexagesimal(double value, int fractionDigits, bool sign) {
  const double scale = std::pow(10.0, fractionDigits);
  const auto units = static_cast<std::int64_t>(std::llround(std::abs(value) * 3600.0 * scale));
  const auto whole = units / static_cast<std::int64_t>(scale);
  const std::string text =
      PrintfText("%02lld %02lld %02lld.%0*lld", static_cast<long long>(whole / 3600),
                 static_cast<long long>(whole / 60 % 60), static_cast<long long>(whole % 60),
                 fractionDigits, static_cast<long long>(units % static_cast<std::int64_t>(scale)));
  return sign ? (value < 0 ? "-" : "+") + text : text;
}

double AngleArcsec(double ra1, double dec1, double ra2, double dec2) {
  const double k = std::numbers::pi / 180.0;
  const double c = std::sin(dec1 * k) * std::sin(dec2 * k) +
                   std::cos(dec1 * k) * std::cos(dec2 * k) * std::cos((ra1 - ra2) * k);
  return std::acos(std::min(1.0, c)) / k * 3600.0;
}

TEST(IodConversionsScenarioUiTest, MpcLinesOfARovingObserverGiveATleAndGoBack) {
  Fixture f;
  f.p.main.observatory.mpcCode = "C51";
  f.p.main.observatory.status = kObsStatusHaveCode;
  f.p.main.activeObservatoryFlag = true;

  const sat_test::TestSite site{247, -35.5, -120.25, 250.0};
  Sgp4Satellite truth;
  ASSERT_GE(ParseTLELines(sat_test::Line1({}), sat_test::Line2({}), truth), 0);
  // The highest point of the first high pass, on a step that six decimals of a day hold.
  const std::int64_t rise = sat_test::FirstVisibleTime(truth, site, 1704110400, 60.0);
  std::int64_t middle = rise;
  for (std::int64_t t = rise; t < rise + 900; t += 10)
    if (sat_test::Observe(truth, site, t).elevation >
        sat_test::Observe(truth, site, middle).elevation)
      middle = t;
  middle -= middle % kExactDaySteps;
  std::vector<sat_test::TestObservation> observations;
  std::vector<std::string> pasted;
  for (int i = -1; i <= 1; ++i) {
    const std::int64_t t = middle + i * kExactDaySteps;
    observations.push_back(sat_test::Observe(truth, site, t));
    const sat_test::TestObservation& o = observations.back();
    ASSERT_GT(o.elevation, 10.0);
    std::vector<std::string> pair = conversion_test::Mpc80Roving(
        "25544", MpcDate(t), 360.0 + site.longitude, site.latitude, static_cast<int>(site.height));
    pair[0].replace(32, 24, Sexagesimal(o.ra / 15.0, 3, false) + Sexagesimal(o.dec, 2, true));
    pasted.insert(pasted.end(), pair.begin(), pair.end());
  }

  varnu::test::ChooseMenuItem(f.p.window, "Sate&llites", "Observations");
  CReportIODDlg* report = f.p.window.ReportIod();
  ASSERT_NE(report, nullptr);
  report->SetDlgItemText(kText, conversion_test::Lines(pasted));
  varnu::test::ChooseMenuItem(*report, "&Convert", "From MPC1992");
  EXPECT_TRUE(f.boxes.boxes().empty()) << varnu::test::BoxTexts(f.boxes);
  const std::vector<IodObservation> iod = ParseIodObservations(report->ReportText());
  ASSERT_EQ(iod.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(iod[i].station, "0001");
    EXPECT_NEAR(iod[i].time, static_cast<double>(middle + (int(i) - 1) * kExactDaySteps), 0.001);
    EXPECT_LT(AngleArcsec(iod[i].rightAscension, iod[i].declination, observations[i].ra,
                          observations[i].dec),
              2.0);
  }
  const std::optional<std::string> siteLine = FindSiteLine(report->ReportText(), "0001");
  ASSERT_TRUE(siteLine);
  const std::vector<std::string> words = SplitBlankWords(*siteLine);
  ASSERT_GE(words.size(), 5u);
  EXPECT_DOUBLE_EQ(std::stod(words[2]), site.latitude);
  EXPECT_DOUBLE_EQ(std::stod(words[3]), site.longitude);

  varnu::test::ChooseMenuItem(*report, "&TLE Analysis", "Initial TLE - Single Range");
  EXPECT_TRUE(f.boxes.boxes().empty()) << varnu::test::BoxTexts(f.boxes);
  CTLEPropagatorDlg* propagator = f.p.window.TlePropagator();
  ASSERT_NE(propagator, nullptr);
  ASSERT_EQ(propagator->Store().size(), 1u);
  const auto bytes = varnu::test::ReadFileBytes(GetTleFilePath(propagator->Store()[0].id));
  const std::optional<TlePair> lines = ExtractTlePair(std::string(bytes.begin(), bytes.end()));
  ASSERT_TRUE(lines);
  Sgp4Satellite made;
  ASSERT_GE(ParseTLELines(lines->line1, lines->line2, made), 0);
  for (const sat_test::TestObservation& o : observations) {
    std::array<double, 3> observer, position;
    ObserverLonLat lonLat;
    ObserverGeocentricPosition(site.latitude, site.longitude, site.height, o.jd, observer, lonLat);
    std::uint8_t shadow;
    TopocentricAltAz altAz;
    double ra = 0, dec = 0, range, rate, pa;
    made.ComputeTopocentric(o.jd, observer, nullptr, position, lonLat, ra, dec, range, shadow,
                            altAz, rate, pa, std::nullopt);
    EXPECT_LT(AngleArcsec(ra, dec, o.ra, o.dec), 60.0);
  }
  QCoreApplication::processEvents();
  EXPECT_TRUE(varnu::test::SaveWindowShot(*report->GetWidget(), "iod_report_converted"));

  varnu::test::ChooseMenuItem(*report, "&Convert", "To MPC1992");
  EXPECT_TRUE(f.boxes.boxes().empty()) << varnu::test::BoxTexts(f.boxes);
  ObsLineList back;
  ASSERT_TRUE(ReadMpc1992ObsFile(DataFolderFile("/" + std::string(kIodReportFileName)), back));
  ASSERT_EQ(back.size(), 6u);
  for (std::size_t i = 0; i < back.size(); ++i) {
    SCOPED_TRACE(i);
    const sat_test::TestObservation& o = observations[i % 3];
    EXPECT_EQ(back[i].station, i < 3 ? "247" : "C51");
    EXPECT_LT(AngleArcsec(back[i].ra, back[i].dec, o.ra, o.dec), 2.0);
    EXPECT_NEAR(static_cast<double>(back[i].time) + std::fmod(back[i].seconds, 1.0),
                static_cast<double>(middle + (int(i % 3) - 1) * kExactDaySteps), 0.05);
    if (i < 3) {
      EXPECT_NEAR(back[i].pos1, site.longitude, 1e-4);
      EXPECT_NEAR(back[i].pos2, site.latitude, 1e-4);
    }
  }
}

}  // namespace
