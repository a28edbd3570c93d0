#include "orbits/find_orb_ephemeris_request.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "foundation/time_conversions.h"
#include "imagemodel/fits_test_files.h"
#include "reports/observatory.h"
#include "tests/test_support.h"

namespace {

using namespace varnu::test;

constexpr double kT0 = 1700000000.25;  // 2023-11-14 22:13:20.25 UTC

std::vector<std::string> Lines(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

double JulianDateOf(double seconds) {
  return seconds / 86400.0 + 2440587.5;
}

TEST(FindOrbEphemerisRequestTest, ImageSetGridOfWholeMinutesThenTheImageTimes) {
  const struct {
    std::vector<double> offsets;  // image times after t0
    int gridTimes;
  } cases[] = {{{0.0}, 1},
               {{0.0, 30.0, 59.0}, 1},
               {{0.0, 60.0, 120.0}, 3},
               {{0.0, 179.9}, 3},
               {{0.0, 180.0}, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offsets.back());
    std::vector<double> times;
    for (double o : c.offsets) times.push_back(kT0 + o);
    const std::vector<double> jds = ImageSetEphemerisTimes(times);
    ASSERT_EQ(jds.size(), c.gridTimes + c.offsets.size());
    for (int j = 0; j < c.gridTimes; ++j) EXPECT_NEAR(jds[j], JulianDateOf(kT0 + 60.0 * j), 1e-9);
    for (std::size_t k = 0; k < times.size(); ++k)
      EXPECT_NEAR(jds[c.gridTimes + k], JulianDateOf(times[k]), 1e-9);
  }
  EXPECT_TRUE(ImageSetEphemerisTimes({}).empty());
}

TEST(FindOrbEphemerisRequestTest, PlannerTimesStopAtTheEnd) {
  const std::vector<double> jds = PlannerEphemerisTimes(kT0, kT0 + 1800.0, 10.0);
  ASSERT_EQ(jds.size(), 4u);
  EXPECT_NEAR(jds[3], JulianDateOf(kT0 + 1800.0), 1e-9);
  EXPECT_TRUE(PlannerEphemerisTimes(kT0, kT0 + 60.0, 0.0).empty());
}

TEST(FindOrbEphemerisRequestTest, RequestFilesForTheObservatoryAndForAnOverride) {
  TempDir folder;
  MessageBoxRecorder boxes;
  Observatory roving;
  roving.mpcCode = "XYZ";
  roving.status = kObsStatusRoving;
  roving.latitude = 33.25;
  roving.latHemisphere = 1;
  roving.longitude = 7.5;
  roving.lonHemisphere = 0;
  const std::vector<double> jds{2460000.5, 2460000.75};
  ASSERT_TRUE(WriteFindOrbEphemerisRequest(folder.str(), &roving, nullptr, &jds));
  EXPECT_EQ(
      Lines(folder.path() / "requested_ephem.txt"),
      (std::vector<std::string>{"START_DATE=none\r", "NUM_STEPS=100\r", "STEP_SIZE=1.000000\r",
                                "LAT=S 33.2500\r", "LON=E   7.5000\r", "MPC_CODE=247\r"}));
  EXPECT_EQ(Lines(folder.path() / "requested_jd.txt"),
            (std::vector<std::string>{"2460000.500000\r", "2460000.750000\r"}));

  const EphemerisObserverOverride site{"I41", -70.5, 5.25};
  ASSERT_TRUE(WriteFindOrbEphemerisRequest(folder.str(), nullptr, &site, nullptr));
  const auto lines = Lines(folder.path() / "requested_ephem.txt");
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[3], "LAT=N 05.2500\r");
  EXPECT_EQ(lines[4], "LON=W  70.5000\r");
  EXPECT_EQ(lines[5], "MPC_CODE=I41\r");
  EXPECT_TRUE(boxes.boxes().empty());
}

TEST(FindOrbEphemerisRequestTest, RefusalsAreShownAndNothingIsWritten) {
  TempDir folder;
  MessageBoxRecorder boxes;
  EXPECT_FALSE(WriteFindOrbEphemerisRequest(folder.str(), nullptr, nullptr, nullptr));
  Observatory site;
  EXPECT_FALSE(
      WriteFindOrbEphemerisRequest((folder.path() / "gone").string(), &site, nullptr, nullptr));
  ASSERT_EQ(boxes.boxes().size(), 2u);
  EXPECT_EQ(boxes.boxes()[0].text,
            "Please specify Observatory information\r\nSettings->Observatory");
  EXPECT_EQ(boxes.boxes()[1].text, "Unable to open 'requested_ephem.txt' within FindOrb directory");
  EXPECT_EQ(boxes.boxes()[1].caption, "Error");
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST(FindOrbEphemerisRequestTest, InstanceListTexts) {
  const struct {
    std::int64_t elapsed;
    const char* text;
  } ages[] = {{0, "0 seconds ago"},        {59, "59 seconds ago"},   {60, "1.00 minutes ago"},
              {3599, "59.98 minutes ago"}, {3600, "1.00 hours ago"}, {9000, "2.50 hours ago"}};
  for (const auto& a : ages) EXPECT_EQ(InstanceOpenedText(a.elapsed), a.text) << a.elapsed;

  const struct {
    std::vector<std::string> children;
    const char* object;
  } objects[] = {
      {{"Orbital elements: 2024 AB"}, "2024 AB"},
      {{"Orbital elements: ", "K24A00B Perihelion 2024"}, "K24A00B "},
      {{"C/2023 A3 Perigee"}, "C/2023 A3 "},
      {{"Perihelion 1.2 AU", "Ephemeris"}, ""},
      {{"Residuals", "Orbital elements: 433 Eros"}, "433 Eros"},
      {{}, ""},
  };
  for (const auto& o : objects)
    EXPECT_EQ(InstanceObjectText(o.children), o.object) << o.children.size();

  EXPECT_TRUE(IsFindOrbInstanceTitle("FIND_ORB [modified] - zobs.txt"));
  EXPECT_FALSE(IsFindOrbInstanceTitle("Find_Orb"));
}

TEST(FindOrbEphemerisRequestTest, ImageTimeMovedToMidExposure) {
  TempDir folder;
  const auto image = folder.path() / "a.fits";
  const auto write = [&](const std::string& exposureCard) {
    std::vector<std::string> extra{FitsCardText("DATE-OBS", "'2023-11-14T22:13:20.250'")};
    if (!exposureCard.empty()) extra.push_back(exposureCard);
    varnu::test::WriteFileBytes(image, FitsHeaderBytes(ImageCards(16, 4, 4, extra)));
  };
  const struct {
    std::string exposure;
    int reference;
    bool stacked, offset;
    double expected;  // after kT0
  } cases[] = {
      {FitsCardText("EXPTIME", "30"), 0, false, false, 15.0},
      {FitsCardText("EXPOSURE", "30"), 0, false, false, 15.0},
      {FitsCardText("EXPTIME", "30"), 1, false, false, 0.0},
      {FitsCardText("EXPTIME", "30"), 2, false, false, -15.0},
      {FitsCardText("EXPTIME", "30"), 0, true, false, 0.0},
      {FitsCardText("EXPTIME", "30"), 0, false, true, 17.5},
      {"", 0, false, false, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    write(c.exposure);
    Observatory site;
    site.timing.dateObsReference = c.reference;
    site.timing.enableDateObsOffset = c.offset;
    site.timing.dateObsOffset = 2.5;
    EXPECT_NEAR(ReadImageTimeAndExposure(image.string(), &site, c.stacked), kT0 + c.expected, 1e-6);
  }
  Observatory site;
  EXPECT_EQ(ReadImageTimeAndExposure((folder.path() / "none.fits").string(), &site, false), 0.0);
}

}  // namespace
