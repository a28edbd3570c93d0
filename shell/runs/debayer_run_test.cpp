/*
 * Runs the debayer from the main dialog over small synthetic mosaics and compares the channel
 * files it writes with plain reference versions computed here. The fixture writes the mosaics as
 * FITS files, saves the settings, starts the run and waits for its end; the tests then read the
 * output folder, the headers and the log lines. Random mosaics are compared exactly, while flat
 * colour planes serve for the VNG method, which has no reference of its own. The last tests need
 * no run and cover the settings record and the command line.
 */
#include "improc/debayer_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <random>

#include "imagemodel/fits_file.h"
#include "imagemodel/img_dir_settings.h"
#include "improc/calibration_test_files.h"
#include "shell/runs/debayer_command_line.h"
#include "shell/skyloom_dlg.h"
#include "tracker/recording_main_window.h"
#include "tracker/synthetic_fits_set.h"

namespace {

namespace fs = std::filesystem;
using caltest::FitsSpec;
using caltest::ReadPixels;
using caltest::WriteFits;
using varnu::test::MessageBoxRecorder;
using varnu::test::ScopedDataDir;
using varnu::test::TempDir;

// Plain enumerators, so that a colour can index the arrays of planes, levels, sums and counts,
// which are ordered red, green, blue.
enum Colour { R = 0, G = 1, B = 2 };

// The colour of (x, y) for a cell written as four letters, first row then second.
Colour ColourAt(std::string_view cell, int x, int y) {
  // Row parity picks the pair of letters, column parity the letter in it. For RGGB the pixel (3,
  // 1) gives 1 * 2 + 1 = 3, the last letter, blue.
  const char c = cell[(y % 2) * 2 + x % 2];
  return c == 'R' ? R : c == 'G' ? G : B;
}

// One value per pixel, row after row.
struct Mosaic {
  int width, height;
  std::vector<double> pixels;
  double at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

Mosaic RandomMosaic(int width, int height, unsigned seed) {
  std::mt19937 random(seed);
  Mosaic m{width, height, std::vector<double>(std::size_t(width) * height)};
  // Whole numbers from 100 to 6099, the same on each run for a given seed, so a failure can be
  // repeated.
  for (double& v : m.pixels) v = 100 + random() % 6000;
  return m;
}

// Each colour of cell one level over the whole mosaic.
Mosaic FlatPlanes(int width, int height, std::string_view cell, std::array<double, 3> levels) {
  Mosaic m{width, height, std::vector<double>(std::size_t(width) * height)};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      m.pixels[std::size_t(y) * width + x] = levels[ColourAt(cell, x, y)];
  return m;
}

using Planes = std::array<std::vector<double>, 3>;

// Superpixels: R and B are their cell's pixel, G the mean of the two.
Planes SuperpixelReference(const Mosaic& m, std::string_view cell) {
  // Walks whole cells and leaves out an odd last column or row: 21 x 14 pixels give 10 x 7
  // superpixels. The planes come out row by row, as the files are read.
  Planes out;
  for (int y = 0; y + 1 < m.height; y += 2)
    for (int x = 0; x + 1 < m.width; x += 2) {
      // No count can stay 0, since each cell used here has one red, one blue and two greens.
      std::array<double, 3> sum{}, count{};
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
          const Colour c = ColourAt(cell, x + dx, y + dy);
          sum[c] += m.at(x + dx, y + dy);
          ++count[c];
        }
      for (int c = 0; c < 3; ++c) out[c].push_back(sum[c] / count[c]);
    }
  return out;
}

// A quarter of each cell's sum.
std::vector<double> SuperpixelLuminance(const Mosaic& m) {
  // Visits the cells in the same order as SuperpixelReference. Both greens enter the sum, so green
  // weighs a half, red and blue a quarter each.
  std::vector<double> out;
  for (int y = 0; y + 1 < m.height; y += 2)
    for (int x = 0; x + 1 < m.width; x += 2)
      out.push_back(0.25 * (m.at(x, y) + m.at(x + 1, y) + m.at(x, y + 1) + m.at(x + 1, y + 1)));
  return out;
}

// Bilinear: per colour the mean over the 3 x 3 block inside the mosaic; a green pixel is its
// own green.
Planes BilinearReference(const Mosaic& m, std::string_view cell) {
  Planes out;
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x < m.width; ++x) {
      // Even in a corner the clipped block is 2 x 2 and holds one pixel of each cell position, so
      // the division below never meets a count of 0.
      std::array<double, 3> sum{}, count{};
      for (int b = std::max(0, y - 1); b <= std::min(m.height - 1, y + 1); ++b)
        for (int a = std::max(0, x - 1); a <= std::min(m.width - 1, x + 1); ++a) {
          const Colour c = ColourAt(cell, a, b);
          // Leaves out the other greens when the centre is green. Red and blue need no such rule:
          // they repeat at every second pixel, so a block centred on one holds no other of its
          // colour.
          if (c == G && ColourAt(cell, x, y) == G && (a != x || b != y)) continue;
          sum[c] += m.at(a, b);
          ++count[c];
        }
      for (int c = 0; c < 3; ++c) out[c].push_back(sum[c] / count[c]);
    }
  return out;
}

Planes FlatReference(std::size_t count, std::array<double, 3> levels) {
  return {std::vector<double>(count, levels[0]), std::vector<double>(count, levels[1]),
          std::vector<double>(count, levels[2])};
}

// The three colours weigh the same here. The flat levels 3000, 1200 and 500 give 4700 / 3 =
// 1566.67, while the cell sum of a superpixel would give 5900 / 4 = 1475.
std::vector<double> MeanOfPlanes(const Planes& p) {
  std::vector<double> out(p[0].size());
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = (p[0][i] + p[1][i] + p[2][i]) / 3;
  return out;
}

std::vector<std::uint16_t> Truncated(const std::vector<double>& values) {
  // The conversion to 16 bits drops the fraction, as std::floor does in the other comparison. The
  // values must be below 65536 for it to be defined.
  return {values.begin(), values.end()};
}

FitsSpec SpecOf(const Mosaic& m, std::vector<std::string> cards) {
  FitsSpec s;
  s.width = m.width;
  s.height = m.height;
  s.pixels = m.pixels;
  s.cards = std::move(cards);
  return s;
}

FitsFile Header(const std::string& path) {
  FitsFile f;
  EXPECT_TRUE(f.Read(path, false)) << path;
  return f;
}

std::string Text(const FitsFile& f, std::string_view keyword) {
  const auto v = f.Lookup(keyword);
  // The marker keeps a missing card apart from a card with an empty value.
  return v ? ParseFitsValue(*v) : std::string("<none>");
}

// A main dialog over a folder of mosaics, run in mode 17 as the window would start it.
struct DebayerRun {
  // Built from top to bottom and destroyed in reverse: the private data folder exists before the
  // dialog, and the image set the dialog points to outlives it.
  ScopedDataDir data;
  TempDir dir;
  MessageBoxRecorder boxes;
  FakeImageSet set;
  CSkyloomDlg main;
  RecordingMainWindow window{main};
  std::string images = dir.str() + "/images";

  DebayerRun() {
    fs::create_directories(images);
    main.imageSet = &set;
  }
  void Add(const std::string& name, const FitsSpec& spec) {
    // The entry takes its size from the same spec as the file, so the two cannot disagree.
    set.entries.push_back({WriteFits(images + "/" + name, spec), spec.width, spec.height, 0, 60});
  }
  void Run(const DebayerSettings& settings) {
    // The settings have to be on disk before the run starts, as they are handed over in no other
    // way. A failed ASSERT here leaves this method only, not the test that called it.
    ASSERT_TRUE(SaveDebayerSettings(false, settings));
    main.runMode = 17;
    main.StartProcessing(true);
    window.WaitForRunEnd();
  }
  std::string Out() const { return MakeOutputFolderPath(images, "_d"); }
  std::string Channel(const std::string& stem, const std::string& tag) const {
    return Out() + "/" + stem + "_" + tag + ".fit";
  }
  // Counts by the start of the line, so a short prefix such as the run's name takes in the
  // explanations, the image lines and the closing line together.
  int Count(std::string_view prefix) const {
    return static_cast<int>(std::ranges::count_if(
        window.logLines, [&](const std::string& l) { return l.starts_with(prefix); }));
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    // A run that writes nothing may leave no folder, and iterating a missing one would throw. The
    // names are sorted because a directory is listed in no fixed order.
    if (fs::exists(Out()))
      for (const auto& e : fs::directory_iterator(Out())) names.push_back(e.path().filename());
    std::ranges::sort(names);
    return names;
  }
};

TEST(DebayerRun, EveryMethodAndOutputMatchesAPlainReference) {
  struct Case {
    const char* what;
    DebayerSettings settings;
    const char* bayerpat;  // the frame's card, or null
    const char* cell;      // what the run must take
    bool flat;             // one level per colour, compared away from the border only
  };
  // Pattern 0 takes the card, or RGGB without one, and any other pattern overrules the card: the
  // second case carries RGGB but must be read as GRBG. Random mosaics would reveal a wrong cell at
  // once.
  const Case cases[] = {
      {"superpixel RGB from the card", {0, kSplitRgb, kSuperpixel}, "'gbrg'", "GBRG", false},
      {"superpixel luminance, pattern named",
       {4, kLuminance, kSuperpixel},
       "'RGGB'",
       "GRBG",
       false},
      {"superpixel green only", {7, kOnlyGreen, kSuperpixel}, nullptr, "RGBG", false},
      {"bilinear RGB", {0, kSplitRgb, kBilinear}, "'BGGR'", "BGGR", false},
      {"bilinear luminance", {6, kLuminance, kBilinear}, nullptr, "GBGR", false},
      {"bilinear without a card is RGGB", {0, kOnlyGreen, kBilinear}, nullptr, "RGGB", false},
      {"VNG RGB", {0, kSplitRgb, kVng}, "'GRGB'", "GRGB", true},
      {"VNG luminance", {8, kLuminance, kVng}, nullptr, "BGRG", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DebayerRun run;
    // The odd width makes the superpixel case drop its last column, giving 10 x 7.
    constexpr int kWidth = 21, kHeight = 14;
    constexpr std::array<double, 3> kLevels = {3000, 1200, 500};
    const Mosaic m =
        c.flat ? FlatPlanes(kWidth, kHeight, c.cell, kLevels) : RandomMosaic(kWidth, kHeight, 7);
    // Present so that its doubling for superpixels can be seen below.
    std::vector<std::string> cards = {"XBINNING=1"};
    if (c.bayerpat) cards.push_back(std::string("BAYERPAT=") + c.bayerpat);
    run.Add("m1.fit", SpecOf(m, cards));
    run.Run(c.settings);
    const bool super = c.settings.method == kSuperpixel;
    const int w = super ? kWidth / 2 : kWidth, h = super ? kHeight / 2 : kHeight;
    const Planes expected = c.flat  ? FlatReference(std::size_t(w) * h, kLevels)
                            : super ? SuperpixelReference(m, c.cell)
                                    : BilinearReference(m, c.cell);
    std::vector<std::pair<std::string, std::vector<double>>> channels;
    // The two luminances differ: a superpixel takes a quarter of its cell's sum, the other methods
    // the mean of the three finished planes.
    if (c.settings.output == kLuminance)
      channels = {{"L", super ? SuperpixelLuminance(m) : MeanOfPlanes(expected)}};
    else if (c.settings.output == kOnlyGreen)
      channels = {{"TG", expected[G]}};
    else
      channels = {{"TR", expected[R]}, {"TG", expected[G]}, {"TB", expected[B]}};
    // The exact number of files, so a channel that was not asked for fails as well.
    ASSERT_EQ(run.Files().size(), channels.size());
    for (const auto& [tag, want] : channels) {
      SCOPED_TRACE(tag);
      const std::string path = run.Channel("m1", tag);
      const std::vector<std::uint16_t> got = ReadPixels(path);
      ASSERT_EQ(got.size(), want.size());
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          // The flat reference says nothing about how VNG treats the edges, so two pixels on each
          // side are left out. The other cases are compared right up to the border, with a
          // tolerance of 0.
          if (c.flat && (x < 2 || y < 2 || x >= w - 2 || y >= h - 2)) continue;
          const std::size_t i = std::size_t(y) * w + x;
          // The flat planes allow for the rounding of the colour differences.
          ASSERT_NEAR(got[i], std::floor(want[i]), c.flat ? 1 : 0) << "at " << x << ", " << y;
        }
      const FitsFile header = Header(path);
      EXPECT_EQ(Text(header, "FILTER"), tag);
      EXPECT_EQ(Text(header, "XBINNING"), super ? "2" : "1");
      // A channel is no longer a mosaic; the card would invite a second debayer.
      EXPECT_FALSE(header.Lookup("BAYERPAT"));
    }
    EXPECT_EQ(run.Count("Debayer: Operation completed."), 1);
  }
}

TEST(DebayerRun, ThePatternIsExplainedOnceForTheFirstFrame) {
  struct Case {
    std::vector<std::string> cards;
    std::int32_t pattern;
    const char* line;
    int explanations;  // lines about the pattern in all
  } cases[] = {
      {{}, 0, "Debayer: Could not find keyword [BAYERPAT]; assuming RGGB.", 1},
      {{"BAYERPAT='gbrg'"}, 0, "Debayer: Found keyword [BAYERPAT]=[gbrg]", 1},
      {{"BAYERPAT='XYZW'"}, 0, "Debayer: Pattern [XYZW] is unrecognized; defaulting to RGGB.", 2},
      {{"BAYERPAT='gbrg'"}, 2, "Debayer: Using specified pattern [BGGR]", 1},
      {{}, 12, "Debayer: Using specified pattern [????]", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    DebayerRun run;
    const Mosaic m = RandomMosaic(12, 10, 3);
    for (const char* name : {"a.fit", "b.fit", "c.fit"}) run.Add(name, SpecOf(m, c.cards));
    run.Run({c.pattern, kLuminance, kSuperpixel});
    // Three frames carry the same cards, yet the line must appear once.
    EXPECT_EQ(std::ranges::count(run.window.logLines, c.line), 1);
    // Besides the explanations there is one line for each of the three images and one for the end.
    // The unrecognised pattern has two explanations, so 2 + 3 + 1 = 6.
    EXPECT_EQ(run.Count("Debayer: "), c.explanations + 3 + 1);  // then each image, the end
  }
}

// FILTER is preferred when both filter cards are there, FILTERS takes the tag when it stands
// alone, and FILTER is added when neither exists. Binning and pixel size cards double for
// superpixels, 3.75 becoming 7.5, but missing ones are not added, and bilinear leaves them as they
// are.
TEST(DebayerRun, FilterTagGoesToTheFirstFilterCardPresentAndSizesCardsDoubleForSuperpixels) {
  struct Case {
    std::vector<std::string> cards;
    std::int32_t method;
    std::vector<std::pair<const char*, const char*>> expected;
  } cases[] = {
      {{"FILTERS='V'", "CCDXBIN=2", "CCDYBIN=1", "XPIXSZ=3.75", "YBINNING=1"},
       kSuperpixel,
       {{"FILTERS", "TG"},
        {"FILTER", "<none>"},
        {"CCDXBIN", "4"},
        {"CCDYBIN", "2"},
        {"YBINNING", "2"},
        {"XBINNING", "<none>"},
        {"XPIXSZ", "7.5"},
        {"YPIXSZ", "<none>"}}},
      {{"FILTER='Lum'", "FILTERS='V'", "XPIXSZ=3.75"},
       kBilinear,
       {{"FILTER", "TG"}, {"FILTERS", "V"}, {"XPIXSZ", "3.75"}}},
      {{}, kSuperpixel, {{"FILTER", "TG"}}},
  };
  for (const Case& c : cases) {
    DebayerRun run;
    run.Add("f.fits", SpecOf(RandomMosaic(12, 10, 1), c.cards));
    run.Run({1, kOnlyGreen, c.method});
    // The channel keeps the extension of its source, here .fits.
    ASSERT_EQ(run.Files(), std::vector<std::string>{"f_TG.fits"});
    const FitsFile header = Header(run.Out() + "/f_TG.fits");
    for (const auto& [keyword, value] : c.expected) {
      SCOPED_TRACE(keyword);
      double number = 0.0;
      // A value is compared as a number when the card parses as one and the expected text starts
      // with a digit, so that 7.5 matches however the header writes it. Otherwise the texts are
      // compared.
      if (std::string_view(value) == "<none>")
        EXPECT_FALSE(header.Lookup(keyword));
      else if (header.GetDouble(keyword, number) && std::isdigit(value[0]))
        EXPECT_DOUBLE_EQ(number, std::stod(value));
      else
        EXPECT_EQ(Text(header, keyword), value);
    }
    std::int32_t width = 0;
    ASSERT_TRUE(header.GetInt("NAXIS1", width));
    EXPECT_EQ(width, c.method == kSuperpixel ? 6 : 12);
  }
}

TEST(DebayerRun, AnUnknownMethodIsToldForEveryFrameAndWritesNothing) {
  DebayerRun run;
  const Mosaic m = RandomMosaic(12, 10, 5);
  for (const char* name : {"a.fit", "b.fit", "c.fit", "d.fit"}) run.Add(name, SpecOf(m, {}));
  run.Run({0, kSplitRgb, 3});
  // Method 3 does not exist. The message comes once for each of the four frames, and the run still
  // goes on to its normal end.
  EXPECT_EQ(run.Count("Compute_Debayer: Unrecognized mode/output combination.\r\nMode=[3]\r\n"
                      "Output=[1]"),
            4);
  EXPECT_TRUE(run.Files().empty());
  EXPECT_EQ(run.Count("Debayer: Operation completed."), 1);
}

TEST(DebayerRun, EarlierChannelsOfTheSetGoButOtherFilesStay) {
  DebayerRun run;
  run.Add("a.fit", SpecOf(RandomMosaic(12, 10, 2), {}));
  fs::create_directories(run.Out());
  // Files planted in the output folder before the run. Only a.fit is in the set, so its two old
  // channels must go, while b_L.fit and the text file stay.
  for (const char* name : {"a_L.fit", "a_TB.fit", "notes.txt", "b_L.fit"})
    varnu::test::WriteFileBytes(run.Out() + "/" + name, {'x'});
  run.Run({0, kOnlyGreen, kBilinear});
  EXPECT_EQ(run.Files(), (std::vector<std::string>{"a_TG.fit", "b_L.fit", "notes.txt"}));
  EXPECT_EQ(run.Count("Debayer: Removed '" + run.Out() + "/a_"), 2);
}

TEST(DebayerRun, FramesAreSharedOutOverTheWorkersAndEachIsWrittenOnce) {
  DebayerRun run;
  std::vector<Mosaic> mosaics;
  for (int k = 0; k < 7; ++k) {
    // A different seed for each frame, so a frame written under another's name would fail the
    // comparison below.
    mosaics.push_back(RandomMosaic(12, 10, 10 + k));
    run.Add("f" + std::to_string(k) + ".fit", SpecOf(mosaics.back(), {}));
  }
  // Pattern 1 names RGGB outright, the cell the reference uses, since the frames have no card.
  run.Run({1, kOnlyGreen, kSuperpixel});
  ASSERT_EQ(run.Files().size(), 7u);
  for (int k = 0; k < 7; ++k)
    EXPECT_EQ(ReadPixels(run.Channel("f" + std::to_string(k), "TG")),
              Truncated(SuperpixelReference(mosaics[k], "RGGB")[G]))
        << k;
  for (int k = 0; k < 7; ++k)
    EXPECT_EQ(std::ranges::count(run.window.logLines,
                                 "Debayer: Processing image " + std::to_string(k + 1) + "/7"),
              1);
}

TEST(DebayerSettingsFile, RecordIsWrittenWholeAndOtherVersionsAreIgnored) {
  ScopedDataDir data;
  const DebayerSettings s{3, kLuminance, kBilinear};
  const std::vector<unsigned char> bytes = EncodeDebayerSettingsFile(s);
  ASSERT_EQ(bytes.size(), 588u);
  EXPECT_EQ(DecodeDebayerSettingsFile(bytes), s);
  std::vector<unsigned char> other = bytes;
  other[0] = 0x00;  // 0x20000
  EXPECT_FALSE(DecodeDebayerSettingsFile(other));
  // A record cut short is refused rather than read in part.
  EXPECT_FALSE(DecodeDebayerSettingsFile(std::span(bytes).first(100)));
  // Odd values on purpose: loading fails because nothing has been saved yet, and it must then set
  // the defaults instead of leaving these. The save therefore has to come after this check.
  DebayerSettings loaded{5, 5, 5};
  EXPECT_FALSE(LoadDebayerSettings(loaded));
  EXPECT_EQ(loaded, (DebayerSettings{0, kSplitRgb, kVng}));
  ASSERT_TRUE(SaveDebayerSettings(false, s));
  EXPECT_TRUE(LoadDebayerSettings(loaded));
  EXPECT_EQ(loaded, s);
}

TEST(DebayerCommandLine, SixArgumentsFillTheRequest) {
  auto args = [](std::vector<std::string> a) {
    a.insert(a.begin(), "varnu");
    return shell::CommandLine(std::move(a));
  };
  std::string folder, error;
  // The method is given as a quoted 1 and must still be read as a number.
  auto r =
      ParseDebayerCommandLine(args({"12", "1", "3", "0", "\"1\"", "\"in\"", "out"}), folder, error);
  ASSERT_TRUE(r) << error;
  EXPECT_TRUE(r->cpuOnly);
  EXPECT_EQ(r->pattern, 3);
  EXPECT_EQ(r->output, 0);
  EXPECT_EQ(r->method, 1);
  EXPECT_EQ(folder, "in");
  EXPECT_EQ(r->outputFolder, "out");
  EXPECT_TRUE(r->commandLine);
  r = ParseDebayerCommandLine(args({"12", "0", "x", "9", "-1", "in", "out"}), folder, error);
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->cpuOnly);
  EXPECT_EQ(r->pattern, 0);  // not a number
  EXPECT_EQ(r->output, 9);   // no range is tested
  EXPECT_EQ(r->method, -1);
  // The output folder is missing: six strings and the program name make 7 of the 8.
  EXPECT_FALSE(ParseDebayerCommandLine(args({"12", "0", "0", "1", "0", "in"}), folder, error));
  EXPECT_EQ(error, "Error: Expected [8] arguments; [7] were supplied.");
}

}  // namespace
