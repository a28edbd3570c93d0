// Command-line mode 9 run as a user would: the program itself on folders of FITS files, the
// aligned frames measured by SEP.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <random>
#include <sstream>

#include "astrometry/test_star_field.h"
#include "imagemodel/fits_file.h"
#include "imagemodel/fits_test_files.h"
#include "shell/ui/program_process.h"
#include "tests/python_oracle.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using varnu::test::ReadFileBytes;
using varnu::test::ScopedDataDir;
using varnu::test::TempDir;
using varnu::test::TestStar;
using namespace varnu::test;

// Writes made-up star fields to FITS files, has the program align them in mode 9, and checks its
// exit code, its log and where the stars lie in the saved frames. ReferenceStars gives the field,
// Moved displaces it and WriteFrame puts it on disk; AlignRun holds the folders and the outcome of
// one run. Frames have to be written before Run. ExpectSamePositions measures both saved frames
// through Python, starting from the unmoved field, so the reference frame of a test has to hold
// that field.
constexpr int kSide = 1024;
constexpr double kPi = 3.14159265358979323846;

// 150 stars, brightest first, away from the edges.
std::vector<TestStar> ReferenceStars() {
  // The fixed seed gives the same list on each call. ExpectSamePositions depends on that, as it
  // calls this again to know where the stars written by a test should be.
  std::mt19937 random(7);
  // The 60 pixel margin keeps stars on the frame after a move. The worst corner, 452 from the
  // centre on both axes, turns by 1.5 degrees to about 463.7, and with the shift of 12.3 ends near
  // x = 988, inside 1024.
  std::uniform_real_distribution<double> position(60.0, kSide - 60.0);
  std::vector<TestStar> stars;
  // The amplitudes fall from 6150 for i = 0 to about 288 for i = 149, so cutting the list short
  // keeps the brightest stars.
  for (int i = 0; i < 150; ++i)
    stars.push_back({position(random), position(random), 6000.0 * std::pow(0.975, i) + 150.0});
  return stars;
}

// The field turned by degrees about the centre, then shifted.
std::vector<TestStar> Moved(const std::vector<TestStar>& stars, double degrees, double dx,
                            double dy) {
  // The shift is added after the turn, so it isn't turned itself. With 180 degrees and a shift of
  // 4.2, 3.1 a star at (100, 200) goes to 512 + 412 + 4.2 = 928.2 and 512 + 312 + 3.1 = 827.1.
  const double a = degrees * kPi / 180.0, c = kSide / 2.0;
  std::vector<TestStar> out;
  for (const TestStar& s : stars)
    out.push_back({c + (s.x - c) * std::cos(a) - (s.y - c) * std::sin(a) + dx,
                   c + (s.x - c) * std::sin(a) + (s.y - c) * std::cos(a) + dy, s.amplitude});
  return out;
}

// A plate solution of one arcsecond a pixel (0.000277777777778 degrees x 3600) without rotation.
// Only the reference pixel varies between frames, so a shift of the stars is described by the same
// shift of crpix1 and crpix2. String values carry their own quotes, as FITS wants them.
std::vector<std::string> TanCards(double crpix1, double crpix2) {
  std::vector<std::string> cards;
  for (auto [key, value] :
       std::vector<std::pair<const char*, std::string>>{{"CTYPE1", "'RA---TAN'"},
                                                        {"CTYPE2", "'DEC--TAN'"},
                                                        {"CRVAL1", "150.0"},
                                                        {"CRVAL2", "20.0"},
                                                        {"CRPIX1", std::to_string(crpix1)},
                                                        {"CRPIX2", std::to_string(crpix2)},
                                                        {"CD1_1", "-0.000277777777778"},
                                                        {"CD1_2", "0.0"},
                                                        {"CD2_1", "0.0"},
                                                        {"CD2_2", "0.000277777777778"}})
    cards.push_back(FitsCardText(key, value));
  return cards;
}

void WriteFrame(const std::string& path, const std::vector<TestStar>& stars, unsigned seed,
                std::vector<std::string> cards = {}) {
  using namespace varnu::test;
  const TestFrame frame = StarField(kSide, kSide, stars, seed);
  const PixelFrame view = frame.view();
  cards.insert(cards.begin(), {FitsCardText("BZERO", "32768"), FitsCardText("BSCALE", "1"),
                               FitsCardText("EXPTIME", "60.0")});
  std::vector<unsigned char> bytes = FitsHeaderBytes(ImageCards(16, kSide, kSide, cards));
  std::vector<std::int16_t> samples(view.pixels.size());
  // FITS 16-bit samples are signed, so each value is stored less BZERO: 0 becomes -32768, 32768
  // becomes 0 and 65535 becomes 32767. A reader adds BZERO back.
  std::transform(view.pixels.begin(), view.pixels.end(), samples.begin(),
                 [](std::uint16_t v) { return static_cast<std::int16_t>(v - 32768); });
  Append(bytes, FitsDataBytes(samples));
  WriteFileBytes(path, bytes);
}

// One run of the program with a data folder and a working folder of its own. dir has to stay
// declared before images and out, which are built from its path.
struct AlignRun {
  ScopedDataDir data;
  TempDir dir;
  std::string images = dir.str() + "/images", out = dir.str() + "/out";
  platform::ProcessResult result;

  // Only the input folder is made. The output folder is left to the program, which lets a test
  // take its absence as proof that nothing was saved.
  AlignRun() { fs::create_directories(images); }
  void Run(const std::vector<std::string>& args) { result = RunVarnu(args, 120000); }
  std::string Log() const { return AutoRunLogText(data.path()); }
  bool Logged(const std::string& line) const { return Log().find(line) != std::string::npos; }
};

// SEP's windowed positions in file of the stars near the given positions, as x y lines.
std::vector<std::pair<double, double>> SepPositions(const std::string& file,
                                                    const std::vector<TestStar>& near) {
  std::ostringstream xs, ys;
  // Each list ends in a comma, and the script's "if v" drops the empty last piece. The stream's
  // six significant digits are enough, as the positions are only where the search starts.
  for (const TestStar& s : near) xs << s.x << ",", ys << s.y << ",";
  const auto output =
      varnu::test::PythonOutput("import sep, numpy as np\nfrom astropy.io import fits", R"(
import sys
data = fits.getdata(sys.argv[1]).astype(np.float64)
bkg = sep.Background(data)
sub = data - bkg
x0 = np.array([float(v) for v in sys.argv[2].split(',') if v])
y0 = np.array([float(v) for v in sys.argv[3].split(',') if v])
for _ in range(3):
    x0, y0, flag = sep.winpos(sub, x0, y0, 1.5 * np.ones(len(x0)))
for a, b in zip(x0, y0):
    print(f"{a:.5f} {b:.5f}")
)",
                                {file, xs.str(), ys.str()});
  std::vector<std::pair<double, double>> positions;
  if (!output) return positions;
  std::istringstream lines(*output);
  for (double x, y; lines >> x >> y;) positions.emplace_back(x, y);
  return positions;
}

// The 20 brightest stars of target lie where they lie in reference, within tolerance.
void ExpectSamePositions(const std::string& reference, const std::string& target,
                         double tolerance) {
  std::vector<TestStar> stars = ReferenceStars();
  stars.resize(20);
  const auto a = SepPositions(reference, stars);
  // The skip and the ASSERT lines below return from this function only. The calling test goes on,
  // and its checks of exit code and log count even without Python.
  if (a.empty()) GTEST_SKIP() << "python3 with sep and astropy is needed";
  const auto b = SepPositions(target, stars);
  ASSERT_EQ(a.size(), 20u);
  ASSERT_EQ(b.size(), 20u);
  for (std::size_t i = 0; i < a.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(b[i].first, a[i].first, tolerance);
    EXPECT_NEAR(b[i].second, a[i].second, tolerance);
  }
}

TEST(AlignModeUiTest, StarMatchRegistersTurnedAndShiftedFields) {
  // A small turn and a half turn. The second sends stars to the opposite side of the centre, so a
  // match that expects them near their old places would fail.
  const struct { double degrees, dx, dy; } cases[] = {{1.5, 12.3, -7.8}, {180.0, 4.2, 3.1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.degrees);
    AlignRun r;
    const auto stars = ReferenceStars();
    WriteFrame(r.images + "/f1.fits", stars, 1);
    WriteFrame(r.images + "/f2.fits", Moved(stars, c.degrees, c.dx, c.dy), 2);
    const auto before = ReadFileBytes(r.images + "/f2.fits");
    // The folders are passed inside literal quotes here and bare in the tests below, so both
    // spellings are covered.
    r.Run({"9", "1", "1", "2", "0", "0", "\"" + r.images + "\"", "\"" + r.out + "\""});
    EXPECT_EQ(r.result.exitCode, 0) << r.result.errorOutput << r.Log();
    EXPECT_TRUE(r.Logged("Align2: Index of reference image=[0]")) << r.Log();
    EXPECT_TRUE(r.Logged("Align2: All images aligned OK")) << r.Log();
    EXPECT_EQ(ReadFileBytes(r.images + "/f2.fits"), before);
    ExpectSamePositions(r.out + "/f1.fits", r.out + "/f2.fits", 0.15);
  }
}

TEST(AlignModeUiTest, TenArgumentFormTakesTheGivenReference) {
  AlignRun r;
  const auto stars = ReferenceStars();
  // Here the first frame is the moved one, so falling back on index 0 would fail the log check.
  // Indices count from 0, and [1] is f2.
  WriteFrame(r.images + "/f1.fits", Moved(stars, 0.8, -6.0, 4.0), 1);
  WriteFrame(r.images + "/f2.fits", stars, 2);
  r.Run({"9", "1", "2", "0", "0", "0", "1", r.images, r.out});
  EXPECT_EQ(r.result.exitCode, 0) << r.result.errorOutput << r.Log();
  EXPECT_TRUE(r.Logged("Align2: Index of reference image=[1]")) << r.Log();
  ExpectSamePositions(r.out + "/f2.fits", r.out + "/f1.fits", 0.15);
}

TEST(AlignModeUiTest, AnOutputFolderThatCannotBeMadeIsToldOnStandardError) {
  AlignRun r;
  const auto stars = ReferenceStars();
  WriteFrame(r.images + "/f1.fits", stars, 1);
  WriteFrame(r.images + "/f2.fits", Moved(stars, 0.5, 3.0, -2.0), 2);
  const std::string out = FolderBelowAFile(r.dir.path());
  r.Run({"9", "1", "1", "2", "0", "0", r.images, out});
  ExpectFailureTold(r.result, r.data.path(),
                    "Failed to save '" + out + "/f2.fits': Not a directory");
}

TEST(AlignModeUiTest, OneImageIsNotEnough) {
  AlignRun r;
  WriteFrame(r.images + "/f1.fits", ReferenceStars(), 1);
  r.Run({"9", "1", "1", "2", "0", "0", r.images, r.out});
  EXPECT_EQ(r.result.exitCode, 1) << r.Log();
  EXPECT_TRUE(r.Logged("Align2: At least two images are required.")) << r.Log();
}

TEST(AlignModeUiTest, WrongArgumentCountEndsWithItsMessage) {
  AlignRun r;
  // Seven strings plus the program's name are the 8 that the message counts. No frames are
  // written, since the count alone has to end the run.
  r.Run({"9", "1", "1", "2", "0", r.images, r.out});
  EXPECT_EQ(r.result.exitCode, 1);
  EXPECT_NE(
      r.result.errorOutput.find("Error: Expected either [9] or [10] arguments; [8] were supplied."),
      std::string::npos)
      << r.result.errorOutput;
}

TEST(AlignModeUiTest, WcsMatchFollowsThePlateSolutions) {
  AlignRun r;
  const auto stars = ReferenceStars();
  // Stars and reference pixel move together: k = 2 shifts the stars by 10 and -6 and sets CRPIX to
  // 522 and 506. f3 therefore has the largest shift to undo, and it is the one measured.
  for (int k = 0; k < 3; ++k)
    WriteFrame(r.images + "/f" + std::to_string(k + 1) + ".fits",
               Moved(stars, 0, 5.0 * k, -3.0 * k), k + 1,
               TanCards(512.0 + 5.0 * k, 512.0 - 3.0 * k));
  // The 1 after the interpolation value 2 asks for the match by plate solution; the star match
  // tests have 0 there.
  r.Run({"9", "1", "1", "2", "1", "0", r.images, r.out});
  EXPECT_EQ(r.result.exitCode, 0) << r.result.errorOutput << r.Log();
  EXPECT_TRUE(r.Logged("AlignWCS: All images have been plate solved [OK]")) << r.Log();
  EXPECT_TRUE(r.Logged("AlignWCS: All OK")) << r.Log();
  ExpectSamePositions(r.out + "/f1.fits", r.out + "/f3.fits", 0.1);
}

TEST(AlignModeUiTest, WcsMatchWithOneSolvedFrameFallsBackToStarMatch) {
  AlignRun r;
  const auto stars = ReferenceStars();
  // Only f1 gets a plate solution, one short of the two that the match needs. The run still has to
  // end with code 0, by way of the star match.
  for (int k = 0; k < 3; ++k)
    WriteFrame(r.images + "/f" + std::to_string(k + 1) + ".fits",
               Moved(stars, 0, 5.0 * k, -3.0 * k), k + 1,
               k == 0 ? TanCards(512.0, 512.0) : std::vector<std::string>{});
  r.Run({"9", "1", "1", "2", "1", "0", r.images, r.out});
  EXPECT_EQ(r.result.exitCode, 0) << r.result.errorOutput << r.Log();
  EXPECT_TRUE(r.Logged("AlignWCS: 1/3 images have been plate solved.")) << r.Log();
  EXPECT_TRUE(r.Logged("AlignWCS: At least two images must be plate solved.")) << r.Log();
  EXPECT_TRUE(r.Logged("Align2: All images aligned OK")) << r.Log();
  ExpectSamePositions(r.out + "/f1.fits", r.out + "/f3.fits", 0.15);
}

}  // namespace

namespace {

TEST(AlignModeUiTest, MarkedReferenceWinsAndLendsItsPlateSolution) {
  AlignRun r;
  const auto stars = ReferenceStars();
  WriteFrame(r.images + "/f1.fits", Moved(stars, 0.5, 3.0, 2.0), 1, TanCards(300.0, 400.0));
  WriteFrame(r.images + "/f2.fits", Moved(stars, -0.4, -2.0, 1.0), 2);
  // The marked frame comes last and has CRPIX1 512, while f1 has a solution with 300 and f2 has
  // none. Finding 512 in both saved frames shows the reference's solution replacing one and
  // filling in the other.
  auto marked = TanCards(512.0, 512.0);
  marked.push_back(FitsCardText("T_IS_REF", "'T'"));
  WriteFrame(r.images + "/f3.fits", stars, 3, marked);
  r.Run({"9", "1", "1", "2", "0", "0", r.images, r.out});
  EXPECT_EQ(r.result.exitCode, 0) << r.result.errorOutput << r.Log();
  EXPECT_TRUE(r.Logged("Align2: Index of reference image=[2]")) << r.Log();
  for (const char* name : {"/f1.fits", "/f2.fits"}) {
    FitsFile header;
    double crpix1 = 0;
    ASSERT_TRUE(header.Read(r.out + name, false)) << name;
    EXPECT_TRUE(header.GetDouble("CRPIX1", crpix1)) << name;
    EXPECT_DOUBLE_EQ(crpix1, 512.0) << name;
  }
  ExpectSamePositions(r.out + "/f3.fits", r.out + "/f1.fits", 0.15);
  ExpectSamePositions(r.out + "/f3.fits", r.out + "/f2.fits", 0.15);
}

}  // namespace

namespace {

TEST(AlignModeUiTest, InterpolationOutsideTheKernelsIsRefused) {
  for (const char* value : {"5", "-1"}) {
    AlignRun r;
    WriteFrame(r.images + "/f1.fits", ReferenceStars(), 1);
    WriteFrame(r.images + "/f2.fits", ReferenceStars(), 2);
    r.Run({"9", "1", "1", value, "0", "0", r.images, r.out});
    EXPECT_EQ(r.result.exitCode, 1) << value;
    EXPECT_NE(r.result.errorOutput.find("Interpolation must be between 0 and 4, inclusive."),
              std::string::npos)
        << r.result.errorOutput;
    EXPECT_FALSE(fs::exists(r.out)) << value;
  }
}

TEST(AlignModeUiTest, ASetThatCannotBeLoadedEndsTheJob) {
  AlignRun r;
  WriteFrame(r.images + "/f1.fits", ReferenceStars(), 1);
  // f2 is a complete FITS file with as many samples as its header declares, but it has 64 x 64
  // pixels beside the 1024 x 1024 of f1, so the two differ in size.
  std::vector<unsigned char> bytes =
      FitsHeaderBytes(ImageCards(16, 64, 64, {FitsCardText("BZERO", "32768")}));
  Append(bytes, FitsDataBytes(std::vector<std::int16_t>(64 * 64)));
  WriteFileBytes(r.images + "/f2.fits", bytes);
  r.Run({"9", "1", "1", "2", "0", "0", r.images, r.out});
  EXPECT_EQ(r.result.exitCode, 1) << r.Log();
}

}  // namespace
