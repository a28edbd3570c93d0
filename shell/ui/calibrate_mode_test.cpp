// Command-line modes 7 and 8 run as a user would: the program itself on folders of FITS files.

#include <gtest/gtest.h>

#include <filesystem>

#include "improc/calibration_stream.h"
#include "improc/calibration_test_files.h"
#include "shell/ui/program_process.h"
#include "tests/full_disk.h"
#include "tests/python_oracle.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using caltest::FitsSpec;
using caltest::Light;
using caltest::ReadPixels;
using caltest::WriteFits;
using varnu::test::ReadFileBytes;
using varnu::test::ScopedDataDir;
using varnu::test::TempDir;

// Runs the program in modes 7 and 8 on generated light and master frames and checks exit code,
// messages and saved pixels. ProgramRun holds one run: Lights and Master write the inputs, Run
// starts the program and keeps its result, and Inputs takes the bytes of the input files. Several
// tests call Inputs before and after Run to show that the program leaves them unchanged. The
// constructor makes the input folders but not the output folder, so its absence or emptiness after
// a failure shows that nothing was saved.
struct ProgramRun {
  ScopedDataDir data;
  TempDir dir;
  std::string lights = dir.str() + "/lights", masters = dir.str() + "/masters",
              out = dir.str() + "/out";
  platform::ProcessResult result;

  ProgramRun() {
    fs::create_directories(lights);
    fs::create_directories(masters);
  }
  void Lights(FitsSpec spec) {
    // spec is a copy, so the size can be forced here. Pixels given by a caller have to number 200
    // x 150 = 30000, in rows of 200.
    spec.width = 200;
    spec.height = 150;
    for (const char* name : {"l1.fit", "l2.fit", "l3.fit"}) WriteFits(lights + "/" + name, spec);
  }
  void Master(const std::string& name, double value, std::vector<std::string> cards) {
    FitsSpec s;
    s.width = 200;
    s.height = 150;
    s.value = value;
    s.cards = std::move(cards);
    WriteFits(masters + "/" + name, s);
  }
  void Run(const std::vector<std::string>& args) { result = RunVarnu(args); }
  std::string Log() const { return AutoRunLogText(data.path()); }
  std::vector<std::vector<unsigned char>> Inputs() const {
    std::vector<std::vector<unsigned char>> all;
    for (const std::string& folder : {lights, masters})
      for (const auto& e : fs::directory_iterator(folder)) all.push_back(ReadFileBytes(e.path()));
    return all;
  }
};

TEST(CalibrateModeUiTest, DarkChosenByExposureAndTemperatureIsSubtracted) {
  ProgramRun p;
  p.Lights(Light(1000));
  // Each dark would leave another value: 1000 - 150 = 850, 1000 - 210 = 790 and 1000 - 200 = 800.
  // Finding 800 in all 30000 pixels therefore shows that d60b was the one subtracted.
  p.Master("d30.fit", 150, {"EXPTIME=30.0", "CCD-TEMP=-10.0"});
  p.Master("d60a.fit", 210, {"EXPTIME=60.0", "CCD-TEMP=-20.0"});
  p.Master("d60b.fit", 200, {"EXPTIME=60.0", "CCD-TEMP=-11.0"});
  const auto inputs = p.Inputs();
  p.Run({"7", "1", "\"" + p.masters + "\"", "0", "0", "0", "\"" + p.lights + "\"",
         "\"" + p.out + "\""});
  EXPECT_EQ(p.result.exitCode, 0) << p.result.errorOutput;
  const std::string log = p.Log();
  EXPECT_NE(log.find("Dark=[" + p.masters + "/d60b.fit]"), std::string::npos) << log;
  EXPECT_NE(log.find("Pedestal (offset)=[0] ADU"), std::string::npos) << log;
  for (const char* name : {"l1.fit", "l2.fit", "l3.fit"}) {
    const std::vector<std::uint16_t> pixels = ReadPixels(p.out + "/" + name);
    ASSERT_EQ(pixels.size(), 200u * 150u) << name;
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 800), 200 * 150) << name;
  }
  EXPECT_EQ(p.Inputs(), inputs);
}

TEST(CalibrateModeUiTest, WrongArgumentCountEndsWithTheMessageOnStandardError) {
  ProgramRun p;
  // Seven strings and the program's name make the 8 of the message; the full form has one more,
  // the output folder.
  p.Run({"7", "1", p.masters, "0", "0", "0", p.lights});
  EXPECT_EQ(p.result.exitCode, 1);
  EXPECT_NE(p.result.errorOutput.find("Error: Expected [9] arguments; [8] were supplied."),
            std::string::npos)
      << p.result.errorOutput;
  EXPECT_FALSE(fs::exists(p.out));
}

TEST(CalibrateModeUiTest, LightsWithoutAFlatOfTheirFilterFailAndLeaveNothing) {
  ProgramRun p;
  p.Lights(Light(1000, "R"));
  p.Master("flat_v.fit", 20000, {"EXPTIME=5.0", "FILTER='V'"});
  const auto inputs = p.Inputs();
  // The master folder stands in the fourth place, for flats; the dark test has it in the third.
  p.Run({"7", "0", "0", p.masters, "0", "0", p.lights, p.out});
  EXPECT_EQ(p.result.exitCode, 1);
  EXPECT_NE(p.Log().find("Error: Unable to find a flat frame having filter=[R]"),
            std::string::npos);
  EXPECT_NE(p.result.errorOutput.find("Unable to find matching flat frames in specified "
                                      "directory; please verify calibration settings"),
            std::string::npos)
      << p.result.errorOutput;
  EXPECT_EQ(p.result.errorOutput.find("complete"), std::string::npos);
  // The output folder may have been made before the failure, but no file may be in it.
  EXPECT_TRUE(!fs::exists(p.out) || fs::is_empty(p.out));
  EXPECT_EQ(p.Inputs(), inputs);
}

// An output folder that cannot be made: calibration (7) and resizing (8) save nothing, and
// standard error says which file and why.
TEST(CalibrateModeUiTest, AnOutputFolderThatCannotBeMadeIsToldOnStandardError) {
  // front is all arguments before the two folders; %s in told is replaced by the path of the first
  // light, l1.fit.
  const struct {
    std::vector<std::string> front;
    std::string told;
  } cases[] = {
      {{"7", "1", "0", "0", "0", "0"}, "Failed to save '%s'"},
      {{"8", "0", "0", "0", "0", "0", "0", "0", "1", "1", "1"}, "Unable to open '%s' for writing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.front[0]);
    ProgramRun p;
    p.Lights(Light(1000));
    const std::string out = FolderBelowAFile(p.dir.path());
    std::vector<std::string> args = c.front;
    args.insert(args.end(), {p.lights, out});
    p.Run(args);
    std::string told = c.told;
    // With 1 x 1 tiles the resized file is expected directly in the output folder, so one path
    // serves both modes.
    told.replace(told.find("%s"), 2, out + "/l1.fit");
    ExpectFailureTold(p.result, p.data.path(), told + ": Not a directory");
  }
}

TEST(ResizeModeUiTest, BinnedTilesGoToOneFolderPerTilePosition) {
  ProgramRun p;
  FitsSpec light = Light(0);
  light.width = 400;
  light.height = 300;
  // Values run from 1000 to 1500 and change from pixel to pixel, so a tile cut at the wrong place
  // is noticed. The first 2 x 2 block holds 1000, 1007, 1013 and 1020, whose mean is 1010.
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) light.pixels.push_back(1000 + (x * 7 + y * 13) % 501);
  // XBINNING has to become 2, while the cards for the colour pattern and the reference pixel have
  // to be gone from the tiles.
  light.cards.push_back("XBINNING=1");
  light.cards.push_back("BAYERPAT='RGGB'");
  light.cards.push_back("CRPIX1=200.0");
  for (const char* name : {"a.fit", "b.fits"}) WriteFits(p.lights + "/" + name, light);
  const auto inputs = p.Inputs();
  // Binning by 2 turns 400 x 300 into 200 x 150, and 2 x 2 tiles of that are 100 wide and 75 high,
  // which numpy gives as (75, 100).
  p.Run({"8", "0", "0", "0", "0", "0", "0", "0", "2", "2", "2", p.lights, p.out});
  EXPECT_EQ(p.result.exitCode, 0) << p.result.errorOutput;
  EXPECT_EQ(p.Inputs(), inputs);
  std::vector<std::string> args = {p.lights + "/a.fit", p.out};
  // astropy's reading of every tile against the truncated 2x2 means of the source.
  const auto oracle = varnu::test::PythonOutput(
      "import sys\nimport numpy as np\nfrom astropy.io import fits",
      "src = fits.getdata(sys.argv[1]).astype(np.int64)\n"
      "means = (src[0::2, 0::2] + src[1::2, 0::2] + src[0::2, 1::2] + src[1::2, 1::2]) // 4\n"
      "for i in range(2):\n"
      " for j in range(2):\n"
      "  for name in ('a.fit', 'b.fits'):\n"
      "   with fits.open('%s%dx%d/%s' % (sys.argv[2], j, i, name)) as f:\n"
      "    f.verify('exception')\n"
      "    h, d = f[0].header, f[0].data.astype(np.int64)\n"
      "    want = means[i * 75:(i + 1) * 75, j * 100:(j + 1) * 100]\n"
      "    print(j, i, name, h['BITPIX'], int(h['BZERO']), h['XBINNING'], d.shape,\n"
      "          'CRPIX1' in h, 'BAYERPAT' in h, bool((d == want).all()))\n",
      args);
  ASSERT_TRUE(oracle) << "astropy is missing";
  std::string expected;
  // The order has to be that of the script: row i, column j, then name. The folder name has the
  // column first, so out1x0 is the second column of the first row.
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j)
      for (const char* name : {"a.fit", "b.fits"})
        expected += std::to_string(j) + " " + std::to_string(i) + " " + name +
                    " 16 32768 2 (75, 100) False False True\n";
  EXPECT_EQ(*oracle, expected);
}

// Tiles too large for the memory the program may take end the run with the reason, not an abort.
TEST(ResizeModeUiTest, TilesLargerThanTheMemoryEndWithTheReason) {
  struct Case {
    const char* size;
    const char* addressSpaceKb;  // a limit set before the program starts, or none
  };
  // The first size needs no limit to fail. 99999 x 99999 is about 10000 million pixels, more than
  // 6000000 KiB, about 6100 million bytes, can hold even at one byte each.
  for (const Case& c : {Case{"2000000000", nullptr}, Case{"99999", "6000000"}}) {
    SCOPED_TRACE(c.size);
    ProgramRun p;
    p.Lights(Light(1000));
    const auto inputs = p.Inputs();
    std::vector<std::string> args = {"8", "1", c.size, c.size, "0",      "0",  "0",
                                     "0", "1", "1",    "1",    p.lights, p.out};
    if (c.addressSpaceKb) {
      const std::string program = varnu::test::BinDir() + "/bin/varnu";
      // After -c and the script, the shell takes the next argument as $0, here the program, and
      // the rest as $@. exec replaces the shell under the limit already set, so the exit code is
      // the program's own.
      args.insert(
          args.begin(),
          {"-c", std::string("ulimit -v ") + c.addressSpaceKb + " && exec \"$0\" \"$@\"", program});
      platform::ProcessOptions options;
      options.stdoutTarget.kind = platform::OutputKind::kCapture;
      options.stderrTarget.kind = platform::OutputKind::kCapture;
      p.result = platform::RunProcess("/bin/sh", args, options, 60000);
      ASSERT_FALSE(p.result.timedOut);
    } else {
      p.Run(args);
    }
    EXPECT_EQ(p.result.exitCode, 1) << p.result.errorOutput;
    EXPECT_NE(p.result.errorOutput.find("Cannot resize to tiles of " + std::string(c.size) + " x " +
                                        c.size + " pixels"),
              std::string::npos)
        << p.result.errorOutput;
    EXPECT_TRUE(!fs::exists(p.out) || fs::is_empty(p.out));
    EXPECT_EQ(p.Inputs(), inputs);
  }
}

TEST(CalibrateModeUiTest, HotPixelsAreRepairedInEveryFrameWhileAStarStays) {
  ProgramRun p;
  FitsSpec light = Light(0);
  light.width = 200;
  light.height = 150;
  // The background stays between 995 and 1005. At (50, 40) one bright pixel stands alone, while
  // around (120, 90) nine share the value 4000, so the star's centre does not stand out from its
  // neighbours.
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 200; ++x) light.pixels.push_back(995 + (x * 3 + y * 7) % 11);
  const auto at = [](int x, int y) { return static_cast<std::size_t>(y) * 200 + x; };
  light.pixels[at(50, 40)] = 5000;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) light.pixels[at(120 + dx, 90 + dy)] = 4000;
  p.Lights(light);
  p.Run({"7", "1", "0", "0", "0", "1", p.lights, p.out});
  EXPECT_EQ(p.result.exitCode, 0) << p.result.errorOutput;
  for (const char* name : {"l1.fit", "l2.fit", "l3.fit"}) {
    const std::vector<std::uint16_t> pixels = ReadPixels(p.out + "/" + name);
    ASSERT_EQ(pixels.size(), 200u * 150u) << name;
    std::vector<std::uint16_t> around;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (dx || dy)
          around.push_back(static_cast<std::uint16_t>(light.pixels[at(50 + dx, 40 + dy)]));
    // around holds the eight neighbours, so [4] is the upper of the two middle ones. Sorted they
    // are 995, 997, 999, 1000, 1000, 1003, 1003 and 1004, which makes the repaired value 1000.
    std::sort(around.begin(), around.end());
    EXPECT_EQ(pixels[at(50, 40)], around[4]) << name;
    EXPECT_EQ(pixels[at(120, 90)], 4000) << name;
    EXPECT_EQ(pixels[at(10, 10)], light.pixels[at(10, 10)]) << name;
  }
}

// A set too large to hold whole streams through its workers' slots; a disk that is full ends the
// run naming every frame it could not save and the writer's reason, and leaves no part of a file.
TEST(CalibrateModeUiTest, AFullDiskEndsAStreamedRunNamingEveryFrame) {
  ProgramRun p;
  FitsSpec light = Light(1000);
  light.width = light.height = 2048;
  const std::uint64_t frame = std::uint64_t{2048} * 2048 * 2;
  // A frame is 2048 x 2048 x 2 = 8388608 bytes. The division rounds down, so one more frame takes
  // the set past kWholeSetBytes.
  const int count = static_cast<int>(kWholeSetBytes / frame) + 1;
  for (int i = 0; i < count; ++i) WriteFits(p.lights + "/l" + std::to_string(i) + ".fit", light);
  FitsSpec dark;
  dark.width = dark.height = 2048;
  dark.value = 200;
  dark.cards = {"EXPTIME=60.0"};
  WriteFits(p.masters + "/dark.fit", dark);
  // Made beforehand, so that the writing of the frames is what fails and not the making of the
  // folder.
  fs::create_directories(p.out);
  {
    // The full disk lasts for this block only: the inputs are written before it and the checks run
    // after it.
    const varnu::test::ScopedFullDisk full(1 << 20);
    p.Run({"7", "1", p.masters + "/dark.fit", "0", "0", "0", p.lights, p.out});
  }
  for (int i = 0; i < count; ++i)
    ExpectFailureTold(
        p.result, p.data.path(),
        "Failed to save '" + p.out + "/l" + std::to_string(i) + ".fit': File too large");
  EXPECT_EQ(p.result.errorOutput.find("complete"), std::string::npos);
  EXPECT_TRUE(varnu::test::FolderNames(p.out).empty());
}

}  // namespace
