#include "imagemodel/wcs_loader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "imagemodel/fits_test_files.h"
#include "tests/python_oracle.h"
#include "tests/test_support.h"

using namespace varnu::test;

namespace {

std::vector<std::string> ReferenceCards() {
  return {FitsCardText("CTYPE1", "'RA---TAN-SIP'"), FitsCardText("CRPIX1", "512.5"),
          FitsCardText("CRPIX2", "384.25"), FitsCardText("CRVAL1", "150.125"),
          FitsCardText("CRVAL2", "-2.5 / deg")};
}

std::vector<std::string> LinearCards() {
  auto cards = ReferenceCards();
  for (const char* card :
       {"CD1_1   = -2.0E-04", "CD1_2   = 1.0E-05", "CD2_1   = -1.0E-05", "CD2_2   = -2.0E-04"})
    cards.push_back(card);
  return cards;
}

std::string Scientific(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6E", value);
  return text;
}

void AddTerms(std::vector<std::string>& cards, const std::vector<std::string>& suffixes,
              double value) {
  for (const char* set : {"A", "B", "AP", "BP"})
    for (const std::string& suffix : suffixes)
      cards.push_back(FitsCardText(std::string(set) + suffix, Scientific(value)));
}

std::vector<std::string> Order2Cards() {
  auto cards = LinearCards();
  AddTerms(cards, {"_0_2", "_1_1", "_2_0"}, 2e-6);
  return cards;
}

std::vector<std::string> Order3Cards() {
  auto cards = Order2Cards();
  AddTerms(cards, {"_1_2", "_2_1", "_3_0", "_0_3"}, 3e-9);
  return cards;
}

std::vector<std::string> With(std::vector<std::string> cards,
                              const std::vector<std::string>& more) {
  cards.insert(cards.end(), more.begin(), more.end());
  return cards;
}

class WcsLoaderTest : public ::testing::Test {
 protected:
  std::string Write(const std::vector<std::string>& more) {
    auto bytes = FitsHeaderBytes(ImageCards(16, 2, 2, more));
    Append(bytes, FitsDataBytes(std::vector<std::int16_t>(4, 1)));
    const auto path = dir_.path() / ("h" + std::to_string(count_++) + ".fits");
    WriteFileBytes(path, bytes);
    return path.string();
  }
  TempDir dir_;
  int count_ = 0;
};

// Any complete linear part is a solution; the kind is the highest order of the terms present.
TEST_F(WcsLoaderTest, KindFollowsTheHighestOrderPresent) {
  struct Case {
    const char* name;
    std::vector<std::string> cards;
    int kind;  // 0: refused
  };
  const Case cases[] = {
      {"linear", LinearCards(), 1},
      {"second order", Order2Cards(), 2},
      {"third order", Order3Cards(), 3},
      {"second order, zero terms left out", With(LinearCards(), {"A_2_0   = 1E-6"}), 2},
      {"third order, zero terms left out", With(Order2Cards(), {"BP_0_3  = 1E-9"}), 3},
      {"first-order terms only", With(LinearCards(), {"A_1_0   = 1E-3"}), 1},
      {"fourth-order terms ignored", With(LinearCards(), {"A_4_0   = 1E-12"}), 1},
      {"PC and CDELT", With(ReferenceCards(), {"CDELT1  = 2E-4", "CDELT2  = 2E-4"}), 1},
      {"no linear matrix", ReferenceCards(), 0},
      {"CDELT1 alone", With(ReferenceCards(), {"CDELT1  = 2E-4", "PC1_1   = 1.0"}), 0},
  };
  for (const Case& c : cases) {
    WCSSolution s;
    EXPECT_EQ(LoadWCSFromFITS(s, Write(c.cards)), c.kind != 0) << c.name;
    EXPECT_EQ(s.kind, c.kind) << c.name;
  }
}

TEST_F(WcsLoaderTest, ValuesLandInTheirFieldsAndTheCdInverse) {
  auto cards = Order3Cards();
  cards.push_back(FitsCardText("A_2_0", "9.0"));  // a second card: the first one counts
  cards.push_back(FitsCardText("BP_1_0", "0.125"));
  cards.push_back(FitsCardText("A_4_0", "7.0"));
  WCSSolution s;
  ASSERT_TRUE(LoadWCSFromFITS(s, Write(cards)));
  EXPECT_EQ(s.CRPIX1, 512.0);  // FITS pixels into the program's, whose first centre is 0.5
  EXPECT_EQ(s.CRPIX2, 383.75);
  EXPECT_EQ(s.CRVAL1, 150.125);
  EXPECT_EQ(s.CRVAL2, -2.5);
  EXPECT_EQ(s.CD1_2, 1e-5);
  EXPECT_EQ(s.A[kSip20], 2e-6);
  EXPECT_EQ(s.BP[kSip30], 3e-9);
  EXPECT_EQ(s.BP[kSip10], 0.125);
  EXPECT_EQ(s.A[kSip00], 0);
  const double det = -2e-4 * -2e-4 - 1e-5 * -1e-5;
  EXPECT_DOUBLE_EQ(s.cdInverse[0], -2e-4 / det);
  EXPECT_DOUBLE_EQ(s.cdInverse[1], -1e-5 / det);
  EXPECT_DOUBLE_EQ(s.cdInverse[2], 1e-5 / det);
  EXPECT_DOUBLE_EQ(s.cdInverse[3], -2e-4 / det);
  // The loaded solution maps its reference point both ways.
  const PixelPosition p = s.SkyToPixel(s.CRVAL1, s.CRVAL2);
  EXPECT_NEAR(p.x, s.CRPIX1, 1e-9);
  EXPECT_NEAR(p.y, s.CRPIX2, 1e-9);
}

TEST_F(WcsLoaderTest, PcTermsAreScaledByCdeltAndDefaultToTheIdentity) {
  WCSSolution s;
  ASSERT_TRUE(LoadWCSFromFITS(
      s, Write(With(ReferenceCards(), {"CDELT1  = -2E-4", "CDELT2  = 3E-4", "PC1_2   = 0.5"}))));
  EXPECT_DOUBLE_EQ(s.CD1_1, -2e-4);
  EXPECT_DOUBLE_EQ(s.CD1_2, -1e-4);
  EXPECT_EQ(s.CD2_1, 0);
  EXPECT_DOUBLE_EQ(s.CD2_2, 3e-4);
  // Given CD terms take precedence over the PC form.
  ASSERT_TRUE(LoadWCSFromFITS(s, Write(With(LinearCards(), {"CDELT1  = 1.0", "CDELT2  = 1.0"}))));
  EXPECT_EQ(s.CD1_1, -2e-4);
}

TEST_F(WcsLoaderTest, FailuresAndWhatTheyLeave) {
  WCSSolution s;
  s.kind = 3;
  s.CRVAL1 = 77;
  WriteFileBytes(dir_.path() / "text.fits", {'n', 'o', 't'});
  EXPECT_FALSE(LoadWCSFromFITS(s, (dir_.path() / "text.fits").string()));
  EXPECT_FALSE(LoadWCSFromFITS(s, (dir_.path() / "missing.fits").string()));
  EXPECT_EQ(s.kind, 3);
  EXPECT_EQ(s.CRVAL1, 77);

  auto cards = Order3Cards();
  cards.erase(cards.begin() + 7);  // CD2_1
  EXPECT_FALSE(LoadWCSFromFITS(s, Write(cards)));
  EXPECT_EQ(s.kind, 0);
  EXPECT_EQ(s.CD1_2, 1e-5);
  EXPECT_EQ(s.CD2_1, 0);

  // A third-order record loses its higher terms when a second-order header replaces it.
  ASSERT_TRUE(LoadWCSFromFITS(s, Write(Order3Cards())));
  ASSERT_TRUE(LoadWCSFromFITS(s, Write(Order2Cards())));
  EXPECT_EQ(s.kind, 2);
  EXPECT_EQ(s.A[kSip30], 0);
}

// astropy writes a pure tangent-plane header, and SIP of orders 2 and 3 (zero terms left out),
// the way a plate solver hands them over; the loaded solution places each pixel where astropy
// does.
TEST_F(WcsLoaderTest, HeadersWrittenByAstropyConvertAsAstropyDoes) {
  const std::vector<std::string> pixels = {"1,1", "1024,1", "1,768", "1024,768", "300.5,600.25"};
  std::vector<std::string> args = {dir_.str()};
  args.insert(args.end(), pixels.begin(), pixels.end());
  const auto output = PythonOutput(
      "import sys\nimport numpy as np\nfrom astropy.io import fits\n"
      "from astropy.wcs import WCS, Sip",
      "crpix = [512.5, 384.25]\n"
      "pixels = [[float(v) for v in p.split(',')] for p in sys.argv[2:]]\n"
      "def terms(order, sign):\n"
      "  m = np.zeros((order + 1, order + 1))\n"
      "  m[2, 0], m[0, 2] = 2e-6 * sign, -1e-6  # m[1, 1] stays 0 and is not written\n"
      "  if order == 3: m[3, 0], m[1, 2], m[0, 3], m[2, 1] = 3e-10, -2e-10, 1e-10 * sign, 4e-10\n"
      "  return m\n"
      "for name, order in (('tan', 1), ('sip2', 2), ('sip3', 3)):\n"
      "  w = WCS(naxis=2)\n"
      "  w.wcs.ctype = ['RA---TAN', 'DEC--TAN'] if order == 1 else ['RA---TAN-SIP', "
      "'DEC--TAN-SIP']\n"
      "  w.wcs.crpix = crpix\n"
      "  w.wcs.crval = [150.125, -2.5]\n"
      "  w.wcs.cd = [[-2e-4, 1e-5], [-1e-5, -2e-4]]\n"
      "  if order > 1:\n"
      "    a, b = terms(order, 1), terms(order, -1)\n"
      "    w.sip = Sip(a, b, -a, -b, crpix)\n"
      "  path = sys.argv[1] + '/' + name + '.fits'\n"
      "  header = w.to_header(relax=True)\n"
      "  fits.PrimaryHDU(np.zeros((4, 4), np.int16), header).writeto(path)\n"
      "  print(path, order)\n"
      "  for ra, dec in w.all_pix2world(pixels, 1):\n"
      "    print(repr(float(ra)), repr(float(dec)))\n",
      args);
  if (!output) GTEST_SKIP() << "python3-astropy is not installed (scripts/setup installs it)";
  constexpr double kToleranceDeg = 1e-9;  // 3.6 microarcseconds
  std::istringstream lines(*output);
  int files = 0;
  for (std::string path; lines >> path;) {
    int kind = 0;
    lines >> kind;
    WCSSolution s;
    ASSERT_TRUE(LoadWCSFromFITS(s, path)) << path;
    EXPECT_EQ(s.kind, kind) << path;
    for (const std::string& pixel : pixels) {
      double x = 0, y = 0, ra = 0, dec = 0;
      ASSERT_EQ(std::sscanf(pixel.c_str(), "%lf,%lf", &x, &y), 2);
      ASSERT_TRUE(lines >> ra >> dec);
      // astropy's FITS pixel (origin 1) is the program's position plus one half.
      const SkyPosition sky = s.PixelToSky(x - 0.5, y - 0.5);
      EXPECT_NEAR(sky.ra, ra, kToleranceDeg) << path << " at " << pixel;
      EXPECT_NEAR(sky.dec, dec, kToleranceDeg) << path << " at " << pixel;
    }
    ++files;
  }
  EXPECT_EQ(files, 3);
}

}  // namespace
