/*
 * Checks the registration steps on small FITS files that the tests write into a temporary folder.
 * Pixel values encode their own coordinates, so a sample found on the canvas tells which source
 * pixel it came from. The median test covers the folder scan and the shift arithmetic, the
 * alignment test compares sky positions before and after, and the last test copies time keywords
 * out of a compressed file. Results are read back through astropy where it is available, and those
 * tests skip if it or fpack cannot be used.
 */
#include "legacy/decam_registration.h"

#include <gtest/gtest.h>

#include <sstream>

#include "legacy/decam_test_files.h"
#include "platform/process.h"
#include "tests/fits_verify.h"
#include "tests/python_oracle.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;

// A plain image whose sample at (x, y) is 100 y + x.
std::vector<unsigned char> Image(int depth, int w, int h, const std::vector<std::string>& cards) {
  std::vector<unsigned char> out;
  // The structural cards come first, in the order FITS demands; the caller's cards follow them.
  std::vector<std::string> all = {"SIMPLE  =                    T",
                                  decam_test::IntCard("BITPIX", depth),
                                  decam_test::IntCard("NAXIS", 2), decam_test::IntCard("NAXIS1", w),
                                  decam_test::IntCard("NAXIS2", h)};
  all.insert(all.end(), cards.begin(), cards.end());
  decam_test::Header(out, all);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (depth == 16) {
        // FITS stores samples high byte first. Sample (3, 7) is 703, pushed as 0x02 0xBF.
        const int v = 100 * y + x;
        out.push_back(static_cast<unsigned char>(v >> 8));
        out.push_back(static_cast<unsigned char>(v));
      } else {
        // Copying the bits with memcpy gives the IEEE pattern, and the shifts of 24, 16, 8 and 0
        // then emit it high byte first whatever the host's byte order.
        const float f = static_cast<float>(100 * y + x);
        std::uint32_t u;
        std::memcpy(&u, &f, 4);
        for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<unsigned char>(u >> s));
      }
    }
  }
  decam_test::Pad(out, 0);
  return out;
}

// Both cards come back in one string separated by a newline, which WcsCards splits again, since a
// header needs them as separate entries.
std::string Crpix(double p1, double p2) {
  char t[200];
  std::snprintf(t, sizeof t, "CRPIX1  = %20.6f", p1);
  std::string a = t;
  std::snprintf(t, sizeof t, "CRPIX2  = %20.6f", p2);
  return a + "\n" + t;
}

// The reference pixel varies per file while CRVAL and CDELT stay fixed, so two images differ in
// their sky mapping by their CRPIX alone.
std::vector<std::string> WcsCards(double p1, double p2) {
  std::vector<std::string> cards;
  std::istringstream in(Crpix(p1, p2));
  for (std::string l; std::getline(in, l);) cards.push_back(l);
  for (const char* c : {"CTYPE1  = 'RA---TAN'", "CTYPE2  = 'DEC--TAN'",
                        "CRVAL1  =                 10.0", "CRVAL2  =                 20.0",
                        "CDELT1  =            -0.000073", "CDELT2  =             0.000073"})
    cards.push_back(c);
  return cards;
}

TEST(DecamRegistrationTest, MedianReferencePixel) {
  varnu::test::TempDir dir;
  varnu::test::MessageBoxRecorder boxes;
  // Cut to integers these are 10, 40, 20 and 30. Sorted, the four values have 20 and 30 in the
  // middle, and the upper one, 30, is expected. CRPIX2 runs from 1024 to 1027, which gives 1026 in
  // the same way.
  const double crpix1[] = {10, 40, 20, 30.9};
  for (int i = 0; i < 4; ++i)
    decam_test::Write(dir.path() / ("r" + std::to_string(i) + ".fits"),
                      Image(-32, 4, 4, WcsCards(crpix1[i], 1024.7 + i)));
  // Were this text file counted as a series member, the log line below would say 5 files instead
  // of 4.
  decam_test::Write(dir.path() / "notes.txt", {1});
  DecamSettings s;
  s.imagePath = (dir.path() / "r0.fits").string();
  decam_test::LogLines log;
  EXPECT_EQ(GetMedianCrpix(s, log.sink()), std::make_pair(30, 1026));
  EXPECT_TRUE(log.Logged("[1/4]: 10, 1024"));
  EXPECT_TRUE(log.Logged("Median CRPix1='30'"));
  // With a single image taking part, the median is that image's own reference pixel, cut to
  // integers.
  s.processAll = false;
  EXPECT_EQ(GetMedianCrpix(s, log.sink()), std::make_pair(10, 1024));
  // With the reference pixel on the median, only the centring remains: (2046 - 29000) / 2 = -13477
  // and (4094 - 26000) / 2 = -10953. Negative shifts mean the image starts inside the canvas.
  EXPECT_EQ(DecamAlignmentShift(500, 600, 2046, 4094, 500, 600, {}),
            std::make_pair(-13477, -10953));
}

TEST(DecamRegistrationTest, AlignedImagesKeepTheirSkyPositions) {
  varnu::test::TempDir dir;
  varnu::test::MessageBoxRecorder boxes;
  const fs::path series = dir.path() / "series";
  decam_test::Write(series / "a.fits", Image(-32, 6, 4, WcsCards(3, 2)));
  // The fractional 5.5 shows that the shift uses whole pixels while the header keeps the fraction:
  // b moves by 5 and its CRPIX1 becomes 10.5.
  decam_test::Write(series / "b.fits", Image(-32, 6, 4, WcsCards(5.5, 3)));
  decam_test::Write(series / "c.fits", Image(16, 6, 4, WcsCards(3, 2)));
  DecamSettings s;
  s.imagePath = (series / "a.fits").string();
  // The medians are set by hand to a's reference pixel, because the alignment takes them from the
  // settings.
  s.medianCrpix1 = 3;
  s.medianCrpix2 = 2;
  decam_test::LogLines log;
  AlignDecamImages(s, log.sink(), {20, 10});
  // The 16-bit file is refused with a log line, yet the run goes on to its end and leaves no
  // output for c.
  EXPECT_TRUE(log.Logged("Error: nBpp='16'; expected '-32'"));
  EXPECT_TRUE(log.Logged("Finished All."));
  const fs::path a = dir.path() / "series_a/REG_a.fits";
  const fs::path b = dir.path() / "series_a/REG_b.fits";
  EXPECT_FALSE(fs::exists(dir.path() / "series_a/REG_c.fits"));
  for (const auto& f : {a, b}) {
    ASSERT_TRUE(fs::exists(f));
    EXPECT_EQ(fs::file_size(f) % 2880, 0u);
    if (const auto report = varnu::test::FitsVerifyReport(f)) {
      EXPECT_EQ(*report, "") << f;
    }
  }
  // Each source pixel keeps its sky position on the canvas; b's reference pixel lands where a's
  // does.
  const auto out = varnu::test::PythonOutput(
      "import sys\nfrom astropy.io import fits\nfrom astropy.wcs import WCS\nimport numpy as np",
      "for src, reg in [(sys.argv[1], sys.argv[2]), (sys.argv[3], sys.argv[4])]:\n"
      "  s, r = fits.open(src)[0], fits.open(reg)[0]\n"
      "  ws, wr = WCS(s.header), WCS(r.header)\n"
      "  ys, xs = np.nonzero(r.data)\n"
      "  worst = 0.0\n"
      "  for y, x in zip(ys, xs):\n"
      "    v = r.data[y, x]\n"
      "    sy, sx = int(v // 100), int(v % 100)\n"
      "    a = ws.pixel_to_world(sx, sy)\n"
      "    b = wr.pixel_to_world(x, y)\n"
      "    worst = max(worst, a.separation(b).arcsec)\n"
      "  print(r.data.shape, len(xs), '%.6f' % worst, r.header['CRPIX1'], r.header['CRPIX2'])\n",
      {(series / "a.fits").string(), a.string(), (series / "b.fits").string(), b.string()});
  // Of the 24 source pixels 23 are counted, because sample (0, 0) has the value 0 and cannot be
  // told from empty canvas. The shape is printed rows first.
  if (!out) GTEST_SKIP() << "astropy missing";
  // dx = 3 + (6 - 20) / 2 - 3 = -7, dy = 2 + (4 - 10) / 2 - 2 = -3; b: dx = -5 + ... = -5, dy = -2.
  EXPECT_EQ(*out, "(10, 20) 23 0.000000 10.0 5.0\n(10, 20) 23 0.000000 10.5 5.0\n");
}

TEST(DecamRegistrationTest, TimeKeywordsAreCopiedOnceIntoTheDerivedFile) {
  varnu::test::TempDir dir;
  varnu::test::MessageBoxRecorder boxes;
  const fs::path plain = dir.path() / "c4d_1.fits";
  decam_test::Write(
      plain,
      Image(16, 8, 8, {"DATE-OBS= '2019-05-04T03:02:01.5'", "EXPTIME =                 90.0"}));
  const std::string args[] = {"-S", plain.string()};
  platform::ProcessOptions o;
  o.stdoutTarget = {platform::OutputKind::kFile, dir.path() / "c4d_1.fits.fz"};
  if (platform::RunProcess("/usr/bin/fpack", args, o).exitCode != 0) GTEST_SKIP() << "no fpack";
  // The uncompressed exposure goes, leaving the compressed file and the derived one in the folder.
  fs::remove(plain);
  decam_test::Write(dir.path() / "c4d_1m4.fits", Image(16, 8, 8, {"OBJECT  = 'field'"}));
  DecamSettings s;
  s.imagePath = (dir.path() / "c4d_1.fits.fz").string();
  decam_test::LogLines log;
  // The second run must find the keywords already there; the key counts of 1 below would become 2
  // if it inserted them again.
  InsertDecamTimeKeywords(s, log.sink());
  InsertDecamTimeKeywords(s, log.sink());
  EXPECT_TRUE(boxes.boxes().empty());
  EXPECT_EQ(DerivedDecamFile(s.imagePath), (dir.path() / "c4d_1m4.fits").string());
  const fs::path derived = dir.path() / "c4d_1m4.fits";
  if (const auto report = varnu::test::FitsVerifyReport(derived)) {
    EXPECT_EQ(*report, "");
  }
  // Sample 703 at row 7, column 3 proves that the pixel data still start where the header says
  // after cards were added.
  const auto out = varnu::test::PythonOutput(
      "import sys\nfrom astropy.io import fits",
      "h = fits.open(sys.argv[1])[0]\n"
      "keys = list(h.header.keys())\n"
      "print(keys.count('DATE-OBS'), keys.count('EXPTIME'), h.header['DATE-OBS'], "
      "h.header['EXPTIME'], h.header['OBJECT'], int(h.data[7, 3]))\n",
      {derived.string()});
  if (!out) GTEST_SKIP() << "astropy missing";
  EXPECT_EQ(*out, "1 1 2019-05-04T03:02:01.5 90.0 field 703\n");
}

}  // namespace
