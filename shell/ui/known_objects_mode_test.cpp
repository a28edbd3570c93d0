// Command-line mode 18 run as a user would: the program itself on a folder of plate-solved
// frames, with MPCORB.DAT in a fresh data folder, writes the known objects as CSV and ends.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/positional_astronomy.h"
#include "foundation/time_conversions.h"
#include "imagemodel/fits_test_files.h"
#include "imagemodel/wcs_solution.h"
#include "orbits/known_object_settings.h"
#include "orbits/mpcorb_line.h"
#include "orbits/mpcorb_line_fixture.h"
#include "orbits/two_body_positions.h"
#include "shell/ui/program_process.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace varnu::test;

constexpr int kSide = 64;
constexpr double kDegreesPerPixel = 0.01;
constexpr std::int64_t kFirstFrameTime = 1710039600;  // 2024-03-10 03:00:00 UTC

std::string DateObs(std::int64_t seconds) {
  const std::tm* t = TimeToCalendarUtc(&seconds);
  char text[32];
  std::strftime(text, sizeof text, "'%Y-%m-%dT%H:%M:%S'", t);
  return text;
}

void WriteFrame(const std::string& path, std::int64_t time, double ra, double dec) {
  std::vector<std::string> cards = {FitsCardText("BZERO", "32768"), FitsCardText("BSCALE", "1"),
                                    FitsCardText("DATE-OBS", DateObs(time)),
                                    FitsCardText("EXPTIME", "60.0")};
  for (auto [key, value] : std::vector<std::pair<const char*, std::string>>{
           {"CTYPE1", "'RA---TAN'"},
           {"CTYPE2", "'DEC--TAN'"},
           {"CRVAL1", std::to_string(ra)},
           {"CRVAL2", std::to_string(dec)},
           {"CRPIX1", "32.5"},
           {"CRPIX2", "32.5"},
           {"CD1_1", std::to_string(-kDegreesPerPixel)},
           {"CD1_2", "0.0"},
           {"CD2_1", "0.0"},
           {"CD2_2", std::to_string(kDegreesPerPixel)}})
    cards.push_back(FitsCardText(key, value));
  std::vector<unsigned char> bytes = FitsHeaderBytes(ImageCards(16, kSide, kSide, cards));
  Append(bytes, FitsDataBytes(std::vector<std::int16_t>(kSide * kSide, -31000)));
  WriteFileBytes(path, bytes);
}

// Where the two-body elements of an MPCORB.DAT line put the object at a time.
SkyPosition TwoBodyPosition(const std::string& line, std::int64_t time) {
  std::optional<OrbitRecord> r = ParseMpcorbRecord(line, kElementsMpcorb);
  EXPECT_TRUE(r);
  if (!r) return {};
  ComputeTwoBodyPositions({&*r, 1}, static_cast<double>(time));
  EXPECT_TRUE(r->positionValid);
  return {r->computedRa, r->computedDec};
}

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(KnownObjectsModeUiTest, WritesTheObjectsOnTheFirstFrameAndEnds) {
  ScopedDataDir data;
  TempDir dir;
  const std::string images = dir.str() + "/images", csv = dir.str() + "/known.csv";
  fs::create_directories(images);

  // A faint object without magnitude at the centre, and a second one on the same orbit a little
  // further along it: near enough to be asked about, outside the frame.
  const std::string inside =
      MpcorbLine(WithFields(ErosFields(), {{9, "999.0"}, {167, "   (433) Eros"}}));
  const std::string outside = MpcorbLine(
      WithFields(ErosFields(), {{1, "01000"}, {27, "311.15432"}, {167, "  (1000) Piazzia"}}));
  const std::string database = inside + outside;
  WriteFileBytes(data.path() / "MPCORB.DAT",
                 std::vector<unsigned char>(database.begin(), database.end()));
  const std::int64_t mid = kFirstFrameTime + 330;
  const SkyPosition centre = TwoBodyPosition(inside, mid);
  const SkyPosition other = TwoBodyPosition(outside, mid);
  const double apart = AngularSeparationArcsec(centre.ra, centre.dec, other.ra, other.dec) / 3600;
  ASSERT_GT(apart, 0.5);  // off the frame, which reaches 0.46 degrees from its centre
  ASSERT_LT(apart, 1.4);  // inside the search margin

  KnownObjectSettings settings;
  SetDefaultKnownObjectSettings(settings);
  settings.precisePositions = 0;
  ASSERT_TRUE(SaveKnownObjectSettings(settings));
  WriteFrame(images + "/f1.fits", kFirstFrameTime, centre.ra, centre.dec);
  WriteFrame(images + "/f2.fits", kFirstFrameTime + 600, centre.ra, centre.dec);

  const platform::ProcessResult result = RunVarnu({"18", "\"" + images + "\"", csv}, 120000);
  EXPECT_EQ(result.exitCode, 0) << result.errorOutput << AutoRunLogText(data.path());
  const std::vector<std::string> lines = Lines(csv);
  ASSERT_EQ(lines.size(), 2u) << result.errorOutput;
  EXPECT_EQ(lines[0], "Item,Speed,PA,Mag,Dist(AU),Number,Name,X,Y,RA,DE\r");
  EXPECT_EQ(lines[1].rfind("1,", 0), 0u) << lines[1];
  EXPECT_NE(lines[1].find(",---,"), std::string::npos) << lines[1];
  EXPECT_NE(lines[1].find("(433),Eros,"), std::string::npos) << lines[1];
  EXPECT_EQ(lines[1].find("Piazzia"), std::string::npos);
}

TEST(KnownObjectsModeUiTest, WrongArgumentCountEndsWithItsMessage) {
  ScopedDataDir data;
  const platform::ProcessResult result = RunVarnu({"18", "folder"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.errorOutput.find("Error: Expected [4] arguments; [3] were supplied."),
            std::string::npos)
      << result.errorOutput;
}

}  // namespace
