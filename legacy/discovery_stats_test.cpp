/*
 * Tests the parsing, the sky angles, the download chain and the folder run with files made on the
 * spot. The angles are held against astropy and that comparison is skipped without it. For
 * downloads, a lambda plays the query and writes the response file itself; for folder runs, shell
 * scripts serve as observation files, so each can choose whether to leave a summary.
 */
#include "legacy/discovery_stats.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/python_oracle.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;

// The length counts the final CR LF, as the reader does. The name starts at offset 175, and what
// does not fit in length - 177 characters is cut.
std::string ListLine(const std::string& name, std::size_t length) {
  std::string line(175, 'x');
  line += name;
  line.resize(length - 2, ' ');
  return line + "\r\n";
}

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(DiscoveryStatsTest, ListNamesAndSummaryLines) {
  // The lengths 185 and 184 stand on either side of the limit.
  const auto names = ReadDiscoveryObjectNames(ListLine("2024 AB", 185) + ListLine("skipped", 184) +
                                              ListLine("433", 200) + "short\n");
  EXPECT_EQ(names, (std::vector<std::string>{"2024 AB", "433"}));
  EXPECT_EQ(DiscoveryFileName("../x/y"), ".._x_y");
  EXPECT_EQ(DiscoveryFileName("2024 AB"), "2024 AB");
  EXPECT_FALSE(DiscoveryFileName(".."));
  EXPECT_FALSE(DiscoveryFileName(""));

  DiscoveryRecord r;
  ReadDiscoveryLine("Num obs=12", r);
  EXPECT_EQ(r.numObs, 12);
  // Lower case and a trailing CR must make no difference.
  ReadDiscoveryLine("num obs=13\r", r);
  EXPECT_EQ(r.numObs, 13);
  // The second equals sign makes three parts, so the field stays empty.
  ReadDiscoveryLine("Discoverer=G96=x", r);
  EXPECT_EQ(r.discoverer, "");
  ReadDiscoveryLine("DISCOVERER=G96\r", r);
  EXPECT_EQ(r.discoverer, "G96");
  // The two lines differ by one tab field: with 11 the line is refused, with 12 it is read. The
  // residuals are the ninth and tenth fields, and a day of 15.5 means noon on the 15th.
  ReadDiscoveryLine("K24A00B\t2024\t01\t15.5\ta\tb\tc\td\t0.5\t-1.25\tx", r);
  EXPECT_EQ(r.name, "");  // 11 fields
  ReadDiscoveryLine("K24A00B\t2024\t01\t15.5\ta\tb\tc\td\t0.5\t-1.25\tx\ty\r\n", r);
  EXPECT_EQ(r.name, "K24A00B");
  EXPECT_EQ(r.time, 1705320000u);  // 2024-01-15 12:00:00 UTC
  EXPECT_EQ(r.residualRa, 0.5);
  EXPECT_EQ(r.residualDec, -1.25);
}

// A tab line whose day is no day of a month is refused before it becomes calendar fields.
TEST(DiscoveryStatsTest, TabLinesWithoutADayOfTheMonthChangeNothing) {
  // The list has values too large for an integer, values that are not finite, and near misses: 0.5
  // is positive but below the first day, and 32 is just past the longest month.
  for (const char* day : {"8.8e11", "inf", "-inf", "nan", "-3.5", "0.5", "32", "1e-300"}) {
    SCOPED_TRACE(day);
    DiscoveryRecord r;
    ReadDiscoveryLine(std::string("K24A00B\t2024\t01\t") + day + "\ta\tb\tc\td\t0.5\t-1.25\tx\ty",
                      r);
    EXPECT_EQ(r.name, "");
    EXPECT_EQ(r.time, 0u);
    EXPECT_EQ(r.residualRa, 0.0);
  }
}

TEST(DiscoveryStatsTest, GalacticAndEclipticAnglesAgreeWithAstropy) {
  // At the pole the right ascension has no influence, so this checks the last column of the matrix
  // alone.
  const SkyAngles pole = GalacticFromEquatorial(0, 90);
  EXPECT_NEAR(pole.longitude, 122.932, 5e-4);
  EXPECT_NEAR(pole.latitude, 27.128, 5e-4);
  std::ostringstream args;
  // With 17 digits a double survives the way through text unchanged, so both sides convert the
  // same position.
  args.precision(17);
  std::vector<std::pair<double, double>> cases;
  // Right ascension runs from 1.7 to 344.4 and declination from -85 to 85.2, so all quadrants and
  // both hemispheres occur.
  for (int i = 0; i < 24; ++i) cases.emplace_back(i * 14.9 + 1.7, -85 + i * 7.4);
  for (auto [ra, dec] : cases) args << ra << ' ' << dec << '\n';
  const auto out = varnu::test::PythonOutput(
      "import sys\nfrom astropy.coordinates import SkyCoord, BarycentricMeanEcliptic\n"
      "import astropy.units as u",
      "for line in sys.argv[1].splitlines():\n"
      "  ra, de = [float(x) for x in line.split()]\n"
      "  c = SkyCoord(ra*u.deg, de*u.deg, frame='icrs')\n"
      "  g = c.galactic\n"
      "  e = c.transform_to(BarycentricMeanEcliptic(equinox='J2000'))\n"
      "  print(repr(g.l.deg), repr(g.b.deg), repr(e.lon.deg), repr(e.lat.deg))\n",
      {args.str()});
  if (!out) GTEST_SKIP() << "astropy missing";
  std::istringstream in(*out);
  for (auto [ra, dec] : cases) {
    double gl, gb, el, eb;
    ASSERT_TRUE(in >> gl >> gb >> el >> eb);
    const SkyAngles g = GalacticFromEquatorial(ra, dec);
    const SkyAngles e = EclipticFromEquatorial(ra, dec);
    // The remainder makes 359.9999 and 0.0001 differ by 0.0002 instead of nearly 360. The cosine
    // turns the difference in longitude into one on the sky, since degrees of longitude shrink
    // towards the poles.
    EXPECT_NEAR(std::remainder(g.longitude - gl, 360.0) * std::cos(gb / 57.2958), 0, 1e-4) << ra;
    EXPECT_NEAR(g.latitude, gb, 1e-4) << ra;
    EXPECT_NEAR(std::remainder(e.longitude - el, 360.0) * std::cos(eb / 57.2958), 0, 1e-4) << ra;
    EXPECT_NEAR(e.latitude, eb, 1e-4) << ra;
  }
}

TEST(DiscoveryStatsTest, DownloadsKeepOnlyAnsweredQueries) {
  varnu::test::TempDir dir;
  const fs::path list = dir.path() / "list.txt";
  std::ofstream(list) << ListLine("2024 AB", 190) << ListLine("bad/name", 190)
                      << ListLine("433", 190);
  DiscoveryStatsGenerator gen;
  std::vector<std::string> asked;
  const auto query = [&](const std::string& name) {
    asked.push_back(name);
    // No response is written for 433, so a file found at its turn could only be left over from the
    // object before.
    if (name != "433") std::ofstream(dir.path() / "response_mpc_existing_obs.txt") << name;
  };
  ASSERT_TRUE(gen.StartDownloads(list.string(), dir.str(), query));
  // The test plays the caller's part: each reply makes the generator ask for the next name from
  // within this call.
  EXPECT_TRUE(gen.OnObjectDownloaded(true, false));
  EXPECT_TRUE(gen.OnObjectDownloaded(true, false));
  EXPECT_FALSE(gen.OnObjectDownloaded(false, false));  // 433: the query failed
  EXPECT_EQ(asked, (std::vector<std::string>{"2024 AB", "bad/name", "433"}));
  EXPECT_EQ(ReadText(dir.path() / "stats_gen/2024 AB.txt"), "2024 AB");
  EXPECT_EQ(ReadText(dir.path() / "stats_gen/bad_name.txt"), "bad/name");
  EXPECT_FALSE(fs::exists(dir.path() / "stats_gen/433.txt"));
  // Exactly the two answered objects have files.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() / "stats_gen"), {}), 2);
}

TEST(DiscoveryStatsTest, EachRunReadsOnlyItsOwnSummaries) {
  varnu::test::TempDir dir;
  // The zone is set away from UTC so that a time wrongly read as local would be hours off in the
  // check below.
  varnu::test::ScopedEnv zone("TZ", "America/New_York");
  tzset();
  const fs::path findOrb = dir.path() / "fo";
  fs::create_directories(findOrb);
  // The orbit program stands in as sh, which runs the copied observation file as its script.
  fs::copy_file("/bin/sh", findOrb / "fo_modified");
  const fs::path obs = dir.path() / "obs";
  fs::create_directories(obs);
  // The script prints a summary with both kinds of line: keys with values, and one residual line
  // of 12 tab fields.
  std::ofstream(obs / "a.txt") << "printf 'Num obs=7\\nRA=1.0\\nDE=0.5\\nDiscoverer=F51\\n"
                                  "A1\\t2020\\t02\\t29.25\\t.\\t.\\t.\\t.\\t0.3\\t0.4\\t.\\t.\\n'"
                                  " > 000_discovery.txt\n[ \"$1\" = 103 ] || exit 1\n";
  // This file comes after a.txt, so without the removal before each run it would pick up the
  // summary of a.txt and make a second record.
  std::ofstream(obs / "b.txt") << "exit 0\n";  // writes no summary
  // An older summary lies ready before the first run; its 99 must never reach a record.
  std::ofstream(findOrb / "000_discovery.txt") << "Num obs=99\n";
  DiscoveryStatsGenerator gen;
  std::vector<std::string> errors;
  const auto onError = [&](const std::string& e) { errors.push_back(e); };
  // The second round shows that records are replaced: appending would give two.
  for (int run = 0; run < 2; ++run) {
    ASSERT_TRUE(
        gen.ProcessFolder(obs.string(), (findOrb / "fo_modified").string(), dir.str(), onError));
    ASSERT_EQ(gen.records().size(), 1u);
  }
  EXPECT_TRUE(errors.empty());
  const DiscoveryRecord& r = gen.records()[0];
  EXPECT_EQ(r.numObs, 7);
  EXPECT_EQ(r.time, 1582956000u);  // 2020-02-29 06:00:00 UTC
  // The script's RA=1.0 is in radians and comes out in degrees.
  EXPECT_NEAR(r.ra, 57.29577951308232, 1e-12);
  const std::string csv = ReadText(dir.path() / "generated_statistics.csv");
  EXPECT_EQ(csv.substr(0, csv.find("\r\n")),
            "TS,Name,Stn,NumObs,Speed,PA,Mag,CMag,RA,DE,GalRA,GalDE,EclRA,EclDE,EarthP,SunP,"
            "Diameter,Elong,Phase,ResRA,ResDE");
  EXPECT_NE(csv.find("\r\n1582956000,\"A1\",\"F51\",7,"), std::string::npos);
  // Two line feeds: the header and one record, although the folder was processed twice.
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 2);
  // An empty program path fails with one message. The list compared next holds only that one,
  // since both earlier runs reported nothing.
  EXPECT_FALSE(gen.ProcessFolder(obs.string(), "", dir.str(), onError));
  EXPECT_EQ(errors,
            std::vector<std::string>{
                "Please specify the path to the 'Modified' executable in Settings->FindOrb"});
}

}  // namespace
