// Command-line mode 15 run as a user would: the program itself on a folder of FITS files.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>

#include "astrometry/test_star_field.h"
#include "shell/ui/program_process.h"
#include "tests/test_support.h"
#include "tracker/synthetic_fits_set.h"

namespace {

namespace fs = std::filesystem;
using varnu::test::ReadFileBytes;
using varnu::test::ScopedDataDir;
using varnu::test::TempDir;

constexpr int kSide = 512;

struct SourceRun {
  ScopedDataDir data;
  TempDir dir;
  std::string images = dir.str() + "/images", out = dir.str() + "/out";
  platform::ProcessResult result;

  SourceRun() {
    fs::create_directories(images);
    std::vector<std::uint16_t> pixels;
    for (unsigned k = 0; k < 3; ++k) {
      const auto frame = varnu::test::StarField(
          kSide, kSide, {{200, 300, 3000}, {100, 100, 2000}, {400, 250, 1500}, {300, 420, 900}},
          11 + k);
      const PixelFrame view = frame.view();
      pixels.insert(pixels.end(), view.pixels.begin(), view.pixels.end());
    }
    WriteFitsFrames(images, pixels, {3, kSide}, false);
  }
  void Run(const std::vector<std::string>& args) { result = RunVarnu(args); }
  std::vector<std::string> Lines(int image) const {
    char name[32];
    std::snprintf(name, sizeof name, "/sources_img%04i.txt", image);
    const auto bytes = ReadFileBytes(out + name);
    std::vector<std::string> lines;
    std::string text(bytes.begin(), bytes.end()), line;
    for (std::size_t at = 0; (at = text.find("\r\n")) != std::string::npos; text.erase(0, at + 2))
      lines.push_back(text.substr(0, at));
    EXPECT_TRUE(text.empty()) << "a line without CR LF";
    return lines;
  }
};

// The row of the star nearest (x, y): flux, saturated, sky, x, y.
std::vector<double> NearestRow(const std::vector<std::string>& lines, double x, double y) {
  std::vector<double> best;
  double bestDistance = 1e9;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::vector<double> row;
    std::stringstream fields(lines[i]);
    for (std::string f; std::getline(fields, f, ',');) row.push_back(std::stod(f));
    if (row.size() != 5) continue;
    const double d = std::hypot(row[3] - x, row[4] - y);
    if (d < bestDistance) bestDistance = d, best = row;
  }
  return best;
}

TEST(SourceExtractModeUiTest, EveryImageGetsItsSourcesFile) {
  SourceRun r;
  r.Run({"15", "1", "1", "\"" + r.images + "\"", "\"" + r.out + "\""});
  EXPECT_EQ(r.result.exitCode, 0) << r.result.errorOutput;
  for (int image = 1; image <= 3; ++image) {
    SCOPED_TRACE(image);
    const auto lines = r.Lines(image);
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "flux,is_saturated,sky,x,y");
    const auto star = NearestRow(lines, 200.5, 300.5);
    ASSERT_EQ(star.size(), 5u);
    EXPECT_NEAR(star[3], 200.5, 0.05);
    EXPECT_NEAR(star[4], 300.5, 0.05);
    EXPECT_NEAR(star[2], 1000.0, 5.0);  // the sky of the annulus
  }
  EXPECT_FALSE(fs::exists(r.out + "/sources_img0004.txt"));
}

TEST(SourceExtractModeUiTest, ExtendedRowsHaveNoSkyAndNoSaturation) {
  SourceRun r;
  r.Run({"15", "1", "2", r.images, r.out});
  EXPECT_EQ(r.result.exitCode, 0) << r.result.errorOutput;
  const auto lines = r.Lines(1);
  ASSERT_GE(lines.size(), 2u);
  for (std::size_t i = 1; i < lines.size(); ++i)
    EXPECT_NE(lines[i].find(",0,0.0,"), std::string::npos) << lines[i];
  const auto star = NearestRow(lines, 200.5, 300.5);
  ASSERT_EQ(star.size(), 5u);
  EXPECT_LT(std::hypot(star[3] - 200.5, star[4] - 300.5), 0.5);
}

TEST(SourceExtractModeUiTest, ArgumentsOutOfRangeEndWithTheirMessage) {
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"15", "11", "1"}, "Downsample must be between 1 and 10, inclusive."},
      {{"15", "0", "1"}, "Downsample must be between 1 and 10, inclusive."},
      {{"15", "2", "3"}, "Extraction mode must be either 1 or 2"},
  };
  for (const auto& [front, message] : cases) {
    SourceRun r;
    std::vector<std::string> args = front;
    args.push_back(r.images);
    args.push_back(r.out);
    r.Run(args);
    EXPECT_EQ(r.result.exitCode, 1);
    EXPECT_NE(r.result.errorOutput.find(message), std::string::npos) << r.result.errorOutput;
    EXPECT_FALSE(fs::exists(r.out));
  }
}

TEST(SourceExtractModeUiTest, AnOutputFolderThatCannotBeMadeIsToldWithItsReason) {
  SourceRun r;
  const std::string out = FolderBelowAFile(r.dir.path());
  r.Run({"15", "1", "1", r.images, out});
  ExpectFailureTold(r.result, r.data.path(),
                    "Unable to open output directory for writing '" + out + "': Not a directory");
}

TEST(SourceExtractModeUiTest, AnOutputThatCannotBeWrittenFailsTheRun) {
  SourceRun r;
  varnu::test::WriteFileBytes(r.out, {'x'});  // a file where the folder would go
  r.Run({"15", "1", "1", r.images, r.out});
  EXPECT_EQ(r.result.exitCode, 1);
  EXPECT_NE(r.result.errorOutput.find("Unable to open output directory for writing"),
            std::string::npos)
      << r.result.errorOutput;
  EXPECT_EQ(ReadFileBytes(r.out), std::vector<unsigned char>{'x'});
}

}  // namespace
