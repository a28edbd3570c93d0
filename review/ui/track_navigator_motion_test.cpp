// The speed and position angle the navigator lists for a track are those of its observations:
// on the sample night, whose movers' sky paths are known, the tracker is run from its menu and
// each mover's row is verified into observations.

#include <gtest/gtest.h>

#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "astrometry/star_catalog_settings.h"
#include "foundation/printf_text.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "reports/ui/label_ades_dlg.h"
#include "reports/ui/obs_list_ades_dlg.h"
#include "review/ui/track_navigator_dlg.h"
#include "review/ui/verify_track_dlg.h"
#include "shell/ui/test_program.h"
#include "tests/menu_choice.h"
#include "tests/modal_answer.h"
#include "tests/python_oracle.h"
#include "tests/solved_sample_night.h"
#include "tests/test_support.h"
#include "tests/track_list_click.h"
#include "tools/sample_night/sample_night.h"
#include "tracker/adaptive_tracker_config.h"

namespace {

namespace fs = std::filesystem;

// Compares three position angles for both movers of the sample night: the one in the navigator's
// list, the one from the earliest to the latest observation, and the one between the ends of the
// known path. PathEnds and PositionAngles give the true angles before the tracker starts, so a
// missing Python or astropy skips the test before the long run. RowOf then finds each mover's row
// and ObserveRow turns it into records. Astropy works out both the true and the observed angle, so
// neither rests on the program's own angle formula.
constexpr int kPaColumn = 2;
constexpr double kDegreesPerRadian = 180.0 / M_PI;

// The position angle from the first to the second place of each line "ra1 dec1 ra2 dec2"
// (degrees), by astropy.
constexpr const char* kImports = "import astropy.coordinates\nimport astropy.units";
// Prints one angle per argument in argument order, which lets callers index the result by pair.
// Position angles run from north through east, from 0 to 360 degrees.
constexpr const char* kPositionAngles = R"(
import sys
u = astropy.units
for line in sys.argv[1:]:
    ra1, dec1, ra2, dec2 = map(float, line.split())
    a = astropy.coordinates.SkyCoord(ra1 * u.deg, dec1 * u.deg)
    b = astropy.coordinates.SkyCoord(ra2 * u.deg, dec2 * u.deg)
    print('%.6f' % a.position_angle(b).deg)
)";

struct SkyPair {
  double ra1, dec1, ra2, dec2;
};

// Gives nullopt when Python yields no output. The number of angles is not compared with the number
// of pairs here, so callers check the size before indexing.
std::optional<std::vector<double>> PositionAngles(const std::vector<SkyPair>& pairs) {
  std::vector<std::string> args;
  for (const SkyPair& p : pairs)
    args.push_back(PrintfText("%.10f %.10f %.10f %.10f", p.ra1, p.dec1, p.ra2, p.dec2));
  const std::optional<std::string> out = varnu::test::PythonOutput(kImports, kPositionAngles, args);
  if (!out) return std::nullopt;
  std::vector<double> angles;
  std::istringstream in(*out);
  // Reading stops at the first token that is not a number, so stray output shortens the list and
  // fails the callers' size checks.
  for (double a; in >> a;) angles.push_back(a);
  return angles;
}

// The smaller way round the circle, from 0 to 180 degrees. For 359 and 2 the difference is 357,
// and min(357, 3) gives 3.
double AngleBetween(double a, double b) {
  const double d = std::fmod(std::fabs(a - b), 360.0);
  return std::min(d, 360.0 - d);
}

// The places are in radians while the script expects degrees. A mover needs at least one place,
// since front and back of an empty vector are undefined.
SkyPair PathEnds(const SampleMover& m) {
  return {m.places.front().ra * kDegreesPerRadian, m.places.front().dec * kDegreesPerRadian,
          m.places.back().ra * kDegreesPerRadian, m.places.back().dec * kDegreesPerRadian};
}

// The row whose track lies nearest the mover's first-frame pixel (FITS pixels count from 1).
int RowOf(CMyTrkListCtrl& list, const SampleMover& m) {
  int best = -1;
  // A row must lie closer than 4 pixels to count. With none that near the result stays -1, which
  // the test asserts against before using the row.
  double nearest = 4.0;
  for (int r = 0; r < list.GetItemCount(); ++r) {
    const TrackRecord* t = list.TrackAt(r);
    // Track positions count from 0, so a track at X 99 matches a mover at pixel 100.
    const double d = std::hypot(t->X + 1.0 - m.pixels[0].x, t->Y + 1.0 - m.pixels[0].y);
    if (d < nearest) {
      nearest = d;
      best = r;
    }
  }
  return best;
}

// Verify Tracks on the row, its observations added under label: their records.
std::vector<ObsRecord> ObserveRow(Program& p, CTrackNavigatorDlg& navigator, int row,
                                  const std::string& label) {
  varnu::test::ClickRow(navigator.List(), row);
  EXPECT_EQ(navigator.GetSelectedTrack(), navigator.List().TrackAt(row));
  varnu::test::ChooseMenuItem(navigator, "&Actions", "&Verify Tracks");
  CVerifyTrackDlg* verify = p.window.VerifyTrack();
  if (!verify) return {};
  // The answer for the label dialog is set up before Add Observations is pressed, because the
  // dialog appears in the course of that press.
  varnu::test::ModalAnswers answers;
  answers.Next<CLabelADESDlg>([label](CLabelADESDlg& l) {
    l.SetDlgItemText(1290, label);
    varnu::test::PressModalButton(l, "OK");
  });
  CObsListADESDlg* list = p.window.ObsList();
  // The second mover's records follow the first's in the same list, so the old count marks where
  // this row's records begin. Before the list window exists the count is 0.
  const std::size_t before = list ? list->Records().size() : 0;
  varnu::test::PressButton(*verify, "Add Observations");
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        // The list is fetched anew on each poll because the window may first appear during the
        // wait. A timeout is recorded as a failure but does not stop the function; the caller's
        // size check ends the test.
        list = p.window.ObsList();
        return !verify->Busy() && list && list->Records().size() > before;
      },
      120000));
  if (!list) return {};
  return {list->Records().begin() + static_cast<std::ptrdiff_t>(before), list->Records().end()};
}

TEST(TrackNavigatorMotionUiTest, EachMoversListedPositionAngleIsItsObservationsAndItsPaths) {
  if (!fs::exists(kTycho2IndexFile)) GTEST_SKIP() << "needs the Tycho-2 index files";
  varnu::test::SolvedSampleNight s;
  ASSERT_TRUE(s.night) << s.error;
  ASSERT_TRUE(s.error.empty()) << s.error;
  // Known first, unknown second: the same order as movers and labels below, so one index serves
  // all three.
  const std::optional<std::vector<double>> truth =
      PositionAngles({PathEnds(s.night->known), PathEnds(s.night->unknown)});
  if (!truth) GTEST_SKIP() << "python3 with astropy is not installed";
  ASSERT_EQ(truth->size(), 2u);

  Program p;
  CImageManagerDlg* manager = p.window.ImageManager();
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(manager->AddFiles(p.window.GetSafeHwnd(), 0, s.night->frames, true));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return manager->entries().size() == s.night->frames.size() && !manager->IsAdding(); },
      60000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !p.main.IsBusy(); }, 60000));  // the catalog
  p.main.interactive = false;
  varnu::test::ChooseMenuItem(p.window, "&Action", "Synthetic Tracker\tF6");
  CTrackNavigatorDlg* navigator = nullptr;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        navigator = p.window.TrackNavigator();
        // Both movers need a row, hence at least two, and the run and the navigator must have
        // finished so that the list no longer changes under RowOf.
        return navigator && navigator->List().GetItemCount() >= 2 && !p.main.runActive &&
               !navigator->Busy();
      },
      300000))
      << varnu::test::BoxTexts(s.boxes);
  p.main.interactive = true;

  const SampleMover* movers[] = {&s.night->known, &s.night->unknown};
  const char* labels[] = {"K0001", "U0001"};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(labels[i]);
    const int row = RowOf(navigator->List(), *movers[i]);
    ASSERT_GE(row, 0);
    const double listed = std::stod(navigator->List().GetItemText(row, kPaColumn));
    const std::vector<ObsRecord> observed = ObserveRow(p, *navigator, row, labels[i]);
    ASSERT_GE(observed.size(), 2u) << varnu::test::BoxTexts(s.boxes);
    // Picks the ends by frame index, so the order in which records reached the list does not
    // matter.
    const auto [earliest, latest] = std::minmax_element(
        observed.begin(), observed.end(),
        [](const ObsRecord& a, const ObsRecord& b) { return a.firstIndex < b.firstIndex; });
    const ObsRecord &first = *earliest, &last = *latest;
    const std::optional<std::vector<double>> seen =
        PositionAngles({{first.ra, first.dec, last.ra, last.dec}});
    ASSERT_TRUE(seen && seen->size() == 1u);
    // How far the direction may swing: the places' uncertainty (no less than a tenth of a
    // pixel) across their distance, twice.
    const double travel = std::hypot((last.ra - first.ra) * std::cos(first.dec / kDegreesPerRadian),
                                     last.dec - first.dec) *
                          3600.0;
    // In arcseconds, like travel, since their ratio gives the angle below. The floor keeps a very
    // small fit error from making the tolerance unreasonably tight.
    const double sigma = std::max({first.rmsFit, last.rmsFit, 0.1 * first.pixelScale});
    // With sigma 0.1 and travel 10 arcseconds, atan2(0.141, 10) is about 0.81 degrees, so 1.62 are
    // allowed. As travel nears zero the limit nears 180 and the check passes for any direction.
    const double precision = 2.0 * std::atan2(std::sqrt(2.0) * sigma, travel) * kDegreesPerRadian;
    EXPECT_LE(AngleBetween((*seen)[0], (*truth)[i]), precision)
        << "observations " << (*seen)[0] << ", truth " << (*truth)[i];
    EXPECT_LE(AngleBetween(listed, (*seen)[0]), precision)
        << "listed " << listed << ", observations " << (*seen)[0];
    // Does not follow from the two checks above: if both were off by almost the full tolerance in
    // the same direction, the listed angle could miss the truth by nearly twice that.
    EXPECT_LE(AngleBetween(listed, (*truth)[i]), precision)
        << "listed " << listed << ", truth " << (*truth)[i];
  }
}

}  // namespace
