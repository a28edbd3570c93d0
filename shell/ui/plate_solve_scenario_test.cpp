// A set of real-sky frames plate solved from the Plate Solve Images window, with our own
// service program and astrometry.net's solve-field behind it, and the tracker's check of the
// solved set.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "astrometry/plate_solve_service.h"
#include "astrometry/plate_solve_state.h"
#include "astrometry/plate_solve_test_service.h"
#include "astrometry/test_star_field.h"
#include "astrometry/ui/plate_solve_dlg.h"
#include "astrometry/ui/plate_solve_progress_dlg.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "imagemodel/wcs_loader.h"
#include "shell/ui/test_program.h"
#include "tests/menu_choice.h"
#include "tests/python_oracle.h"
#include "tests/test_paths.h"
#include "tests/test_support.h"
#include "tests/tycho2_field_frames.h"
#include "tracker/synthetic_fits_set.h"

namespace {

using namespace varnu::test;
namespace fs = std::filesystem;

constexpr const char* kSolveField = "/usr/bin/solve-field";
constexpr int kSide = 1024;
constexpr double kScale = 10.5;  // arcseconds per pixel: a field 3 degrees wide
const std::string kThresholdsBox = "First image lacks world coordinate system (WCS) information";

// Five pointings of the same field, the camera turned between them.
std::vector<FieldCamera> Pointings() {
  std::vector<FieldCamera> cameras;
  const double turns[] = {10, 13, 15, 18, 20};
  for (int k = 0; k < 5; ++k) {
    const Sky centre{(187.5 + 0.04 * k) * kRadiansPerDegree, (10.0 - 0.03 * k) * kRadiansPerDegree};
    cameras.push_back({centre, turns[k] * kRadiansPerDegree, kScale, kSide});
  }
  return cameras;
}

// The camera's frame as a 16-bit FITS file with the headers a camera writes; every star keeps
// its brightness from frame to frame. Without stars the frame is empty sky.
void WriteCameraFrame(const std::string& path, const std::vector<Sky>& stars,
                      const FieldCamera& camera, int k, bool withStars = true,
                      const std::vector<std::string>& moreCards = {}) {
  std::vector<TestStar> field;
  if (withStars)
    for (const FieldPixel& p : FieldStars(stars, camera))
      field.push_back({p.x - 1, p.y - 1, 3000.0 + 997.0 * static_cast<double>(p.star % 23)});
  const TestFrame image = StarField(kSide, kSide, field, 11 + k, 1.6, 1000.0, 10.0);
  std::vector<std::string> cards = {FitsCardText("BZERO", "32768"),
                                    FitsCardText("BSCALE", "1"),
                                    FitsCardText("DATE-OBS", SyntheticDate(300.0 * k)),
                                    FitsCardText("EXPTIME", "60.0"),
                                    FitsCardText("OBJCTRA", "'12 30 00'"),
                                    FitsCardText("OBJCTDEC", "'+10 00 00'"),
                                    FitsCardText("INSTRUME", "'Synthetic camera'")};
  cards.insert(cards.end(), moreCards.begin(), moreCards.end());
  std::vector<unsigned char> bytes = FitsHeaderBytes(ImageCards(16, kSide, kSide, cards));
  std::vector<std::int16_t> samples;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x)
      samples.push_back(static_cast<std::int16_t>(image.view().At(x, y) - 32768));
  Append(bytes, FitsDataBytes(samples));
  WriteFileBytes(path, bytes);
}

std::string PrimaryHeader(const std::string& path) {
  FitsFile header;
  EXPECT_TRUE(header.Read(path, false));
  return ReadBytes(path).substr(0, static_cast<std::size_t>(header.headerSize()));
}

std::string DataUnit(const std::string& path) {
  return ReadBytes(path).substr(PrimaryHeader(path).size());
}

// The main window with the frames in its image manager and our service behind the settings.
struct Scenario {
  ScopedDataDir data;
  TempDir dir;
  RealSolveService service;
  Program p;
  std::vector<std::string> paths;
  std::vector<std::string> originals;

  explicit Scenario(const std::vector<std::string>& written,
                    const std::vector<std::string>& serviceArguments = {})
      : service(dir.path() / "service", kSolveField, serviceArguments), paths(written) {
    for (const std::string& path : paths) originals.push_back(ReadBytes(path));
    WriteBytes((data.path() / "service_hosts.txt").string(),
               "plate_solve_service=http://127.0.0.1:" + std::to_string(service.port()) +
                   "\nplate_solve_user=observer\n");
    CImageManagerDlg* manager = p.window.ImageManager();
    EXPECT_TRUE(manager->AddFiles(manager->GetSafeHwnd(), 0, paths, false));
    platform::WaitUntil([&] { return !manager->IsAdding(); });
  }

  // Start pressed in the Plate Solve Images window; back when the run has ended.
  CPlateSolveDlg& Solve(bool solveAll) {
    PlateSolveState& state = p.main.EnsurePlateSolveState();
    std::optional<PlateSolveService> settings = LoadPlateSolveService();
    EXPECT_TRUE(settings);
    settings->password = "secret";
    state.servicePassword = SessionPassword{"observer", "secret"};  // given earlier this session
    state.pass = PlateSolvePassAt(*settings, RealSolveService::QuickPolling(),
                                  {.folder = varnu::test::BinDir() + "/bin/000_misc"});
    p.window.SendCommand(32812);
    CPlateSolveDlg& dlg = *p.window.PlateSolve();
    dlg.SetDlgItemText(1165, "5");
    dlg.SetDlgItemText(1166, "15");
    if (solveAll) dlg.SendCommand(1877);
    dlg.SendCommand(1002);
    EXPECT_EQ(dlg.GetDlgItemText(1002), "Abort");
    platform::WaitUntil([&] { return !state.busy; });
    state.runThread.join();
    return dlg;
  }
  // Action > Plate Solve Images, and Start pressed with the window's settings as they stand;
  // back when the run has ended.
  void SolveAsTheWindowStands() {
    PlateSolveState& state = p.main.EnsurePlateSolveState();
    state.servicePassword = SessionPassword{"observer", "secret"};  // given earlier this session
    std::optional<PlateSolveService> settings = LoadPlateSolveService();
    ASSERT_TRUE(settings);
    settings->password = "secret";
    state.pass = PlateSolvePassAt(*settings, RealSolveService::QuickPolling(),
                                  {.folder = varnu::test::BinDir() + "/bin/000_misc"});
    ChooseMenuItem(p.window, "&Action", "Plate Solve Images");
    CPlateSolveDlg& dlg = *p.window.PlateSolve();
    PressButton(dlg, "Start");
    EXPECT_EQ(dlg.GetDlgItemText(1002), "Abort");
    platform::WaitUntil([&] { return !state.busy; });
    state.runThread.join();
  }
  std::string Log() const { return p.window.PlateSolveProgress()->Log().GetWindowText(); }
  std::vector<std::string> ThresholdBoxes() {
    MessageBoxRecorder boxes;
    p.window.SendCommand(33853);  // Evaluate Thresholds
    std::vector<std::string> texts;
    for (const auto& box : boxes.boxes())
      texts.push_back(box.text.substr(0, kThresholdsBox.size()));
    return texts;
  }
};

bool SolverInstalled() {
  return fs::exists(kSolveField) && fs::exists(kTycho2IndexFile) && RealSolveService::Built();
}

const std::vector<Sky>& TableStars() {
  static const std::vector<Sky> stars = [] {
    const auto file = ReadWholeFile(kTycho2IndexFile, 1u << 30);
    return file ? IndexStars(*file) : std::vector<Sky>{};
  }();
  return stars;
}

std::vector<std::string> WriteSet(const TempDir& dir, const std::vector<FieldCamera>& cameras,
                                  bool emptyFirst = false,
                                  const std::vector<std::string>& moreCards = {},
                                  const std::vector<Sky>& stars = TableStars()) {
  std::vector<std::string> paths;
  for (std::size_t k = 0; k < cameras.size(); ++k) {
    paths.push_back(dir.str() + "/light_" + std::to_string(k + 1) + ".fits");
    WriteCameraFrame(paths.back(), stars, cameras[k], static_cast<int>(k), !(emptyFirst && k == 0),
                     moreCards);
  }
  return paths;
}

// Stars strewn at random over the sky around the pointings: a field no index holds.
std::vector<Sky> RandomStars() {
  std::mt19937 random(65);
  std::uniform_real_distribution<double> ra(180.0, 195.0), dec(3.0, 17.0);
  std::vector<Sky> stars;
  for (int i = 0; i < 20000; ++i)
    stars.push_back({ra(random) * kRadiansPerDegree, dec(random) * kRadiansPerDegree});
  return stars;
}

// What astropy makes of each file's solution at the given pixel (FITS convention): RA and Dec in
// degrees, one line a file.
std::optional<std::string> AstropySky(const std::vector<std::string>& paths, double pixel) {
  std::vector<std::string> args = {std::to_string(pixel)};
  args.insert(args.end(), paths.begin(), paths.end());
  return PythonOutput("import astropy.io.fits, astropy.wcs, sys, warnings",
                      "warnings.simplefilter('ignore')\n"
                      "p = float(sys.argv[1])\n"
                      "for name in sys.argv[2:]:\n"
                      "    w = astropy.wcs.WCS(astropy.io.fits.getheader(name))\n"
                      "    ra, dec = w.all_pix2world([[p, p]], 1)[0]\n"
                      "    print('%.9f %.9f' % (ra, dec))\n",
                      args);
}

// The frames whose solutions the run wrote: each centre within 2 arcseconds of the camera's and
// its turn within 0.05 degrees, the reference marked; the pixels as they were.
void ExpectSolved(const Scenario& s, const std::vector<FieldCamera>& cameras, std::size_t count) {
  std::vector<std::string> solved(s.paths.begin(), s.paths.begin() + count);
  for (std::size_t k = 0; k < count; ++k) {
    SCOPED_TRACE(s.paths[k]);
    const std::string header = PrimaryHeader(s.paths[k]);
    const SolutionError error = SolutionErrorOf(header, cameras[k]);
    EXPECT_LT(error.centreArcsec, 2.0);
    EXPECT_NEAR(error.rotationDegrees, 0.0, 0.05);
    FitsFile file;
    ASSERT_TRUE(file.Read(s.paths[k], false));
    ASSERT_TRUE(file.Lookup("T_IS_REF"));
    EXPECT_EQ(ParseFitsValue(*file.Lookup("T_IS_REF")), k == 0 ? "T" : "F");
    // The program's own reading of the solution at its position of the centre.
    WCSSolution solution;
    ASSERT_TRUE(LoadWCSFromFITS(solution, s.paths[k]));
    // The camera counts in FITS pixels, the program from 0.5 at the first pixel's centre.
    const double centre = cameras[k].MiddleX() - kFitsPixelOffset;
    const SkyPosition sky = solution.PixelToSky(centre, centre);
    EXPECT_LT(SeparationArcsec({sky.ra * kRadiansPerDegree, sky.dec * kRadiansPerDegree},
                               cameras[k].centre),
              2.0);
    EXPECT_EQ(DataUnit(s.paths[k]),
              s.originals[k].substr(s.originals[k].size() - DataUnit(s.paths[k]).size()));
  }
  const auto astropy = AstropySky(solved, cameras[0].MiddleX());
  if (!astropy) return;
  std::istringstream lines(*astropy);
  for (std::size_t k = 0; k < count; ++k) {
    double ra = 0, dec = 0;
    ASSERT_TRUE(lines >> ra >> dec) << *astropy;
    EXPECT_LT(
        SeparationArcsec({ra * kRadiansPerDegree, dec * kRadiansPerDegree}, cameras[k].centre), 2.0)
        << s.paths[k];
  }
}

class PlateSolveScenarioUiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!SolverInstalled())
      GTEST_SKIP() << "needs solve-field and the Tycho-2 index files (Debian packages "
                      "astrometry.net and astrometry-data-tycho2-10-19-littleendian) and the "
                      "service program";
    ASSERT_GT(TableStars().size(), 100000u);
  }
};

TEST_F(PlateSolveScenarioUiTest, ReferenceImageOfTheSetIsSolvedAndTheTrackerTakesTheSet) {
  TempDir lights;
  const auto cameras = Pointings();
  Scenario s(WriteSet(lights, cameras));
  s.p.main.trackerSettings2.minimumImageRuleOff = 1;
  EXPECT_EQ(s.ThresholdBoxes(), std::vector<std::string>{kThresholdsBox});

  CPlateSolveDlg& dlg = s.Solve(false);
  EXPECT_EQ(dlg.GetDlgItemText(1002), "Start");
  EXPECT_NE(s.Log().find("Plate solving finished OK."), std::string::npos) << s.Log();
  ExpectSolved(s, cameras, 1);
  for (std::size_t k = 1; k < s.paths.size(); ++k) EXPECT_EQ(ReadBytes(s.paths[k]), s.originals[k]);
  EXPECT_TRUE(s.ThresholdBoxes().empty());
  EXPECT_TRUE(s.service.Stop());
}

TEST_F(PlateSolveScenarioUiTest, WholeSetIsSolvedWithTheReferenceMarked) {
  TempDir lights;
  const auto cameras = Pointings();
  Scenario s(WriteSet(lights, cameras));
  s.Solve(true);
  EXPECT_NE(s.Log().find("Plate solving finished OK."), std::string::npos) << s.Log();
  ExpectSolved(s, cameras, cameras.size());
  s.p.main.trackerSettings2.minimumImageRuleOff = 1;
  EXPECT_TRUE(s.ThresholdBoxes().empty());
  EXPECT_TRUE(s.service.Stop());
}

TEST_F(PlateSolveScenarioUiTest, EmptySkyAsReferenceFailsAndChangesNoFile) {
  TempDir lights;
  auto cameras = Pointings();
  cameras.resize(2);
  Scenario s(WriteSet(lights, cameras, true));
  s.Solve(true);
  const std::string log = s.Log();
  for (const char* text :
       {"CheckSolveStatus: No solution found (no match)", "Retrying with mode=[",
        "Plate solving failed.", "Reason: CheckSolveStatus: No solution found (no match)"})
    EXPECT_NE(log.find(text), std::string::npos) << text << "\n" << log;
  EXPECT_EQ(log.find("Plate solving finished OK."), std::string::npos) << log;
  for (std::size_t k = 0; k < s.paths.size(); ++k) EXPECT_EQ(ReadBytes(s.paths[k]), s.originals[k]);
  EXPECT_TRUE(s.service.Stop());
}

// The camera's header gives the scale (FOCALLEN and XPIXSZ: 10.5 arcsec/pixel, above the
// settings' upper bound of 10): Start as the window opens solves the set.
TEST_F(PlateSolveScenarioUiTest, CameraHeaderGivesTheScaleTheWindowsBoundsNeedNotHoldIt) {
  TempDir lights;
  auto cameras = Pointings();
  cameras.resize(1);
  const double focal = 206.264806247 * 9.0 / kScale;
  Scenario s(
      WriteSet(lights, cameras, false,
               {FitsCardText("FOCALLEN", std::to_string(focal)), FitsCardText("XPIXSZ", "9.0")}));
  s.SolveAsTheWindowStands();
  const std::string log = s.Log();
  for (const char* text : {"Plate scale from the FITS header=[10.50] arcsec/pixel (FOCALLEN ",
                           "searching [9.45] to [11.55]", "Plate solving finished OK."})
    EXPECT_NE(log.find(text), std::string::npos) << text << "\n" << log;
  ExpectSolved(s, cameras, 1);
  EXPECT_TRUE(s.service.Stop());
}

// A field the index does not hold: the solver's time ends the search, and the log says so.
TEST_F(PlateSolveScenarioUiTest, ASolveThatRunsOutOfTimeSaysSo) {
  TempDir lights;
  auto cameras = Pointings();
  cameras.resize(1);
  Scenario s(WriteSet(lights, cameras, false, {}, RandomStars()), {"--time-limit", "2"});
  s.SolveAsTheWindowStands();
  const std::string log = s.Log();
  for (const char* text :
       {"CheckSolveStatus: No solution found (time limit of 2 s reached)", "Plate solving failed.",
        "Reason: CheckSolveStatus: No solution found (time limit of 2 s reached)"})
    EXPECT_NE(log.find(text), std::string::npos) << text << "\n" << log;
  EXPECT_EQ(ReadBytes(s.paths[0]), s.originals[0]);
  EXPECT_TRUE(s.service.Stop());
}

}  // namespace
