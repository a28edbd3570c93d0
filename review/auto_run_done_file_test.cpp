#include "review/auto_run_done_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "compute/compute_device.h"
#include "imagemodel/fits_test_files.h"
#include "imagemodel/img_frame.h"
#include "tests/test_support.h"
#include "tracker/eval_images_settings.h"

namespace {

using namespace varnu::test;

constexpr int kWidth = 120, kHeight = 90;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2)
    lines.push_back(text.substr(from, at - from));
  EXPECT_EQ(from, text.size()) << "the last line ends in CR LF";
  return lines;
}

std::string Key(const std::string& line) {
  return line.substr(0, line.find('='));
}
double Number(const std::string& line) {
  return std::strtod(line.substr(line.find('=') + 1).c_str(), nullptr);
}

// A plate-solved frame at 2 arcsec per pixel whose centre pixel is (200, 30), with the cards.
struct FrameFile {
  TempDir dir;
  ScopedDataDir data;
  ComputeDevice device;
  ImgFrame frame;

  explicit FrameFile(const std::vector<std::string>& cards) {
    std::vector<std::string> more = {FitsCardText("BZERO", "32768"),
                                     FitsCardText("BSCALE", "1"),
                                     FitsCardText("DATE-OBS", "'2024-03-01T20:00:00.000'"),
                                     FitsCardText("EXPTIME", "30.0"),
                                     FitsCardText("CTYPE1", "'RA---TAN'"),
                                     FitsCardText("CTYPE2", "'DEC--TAN'"),
                                     FitsCardText("CRVAL1", "200.0"),
                                     FitsCardText("CRVAL2", "30.0"),
                                     FitsCardText("CRPIX1", "60.5"),
                                     FitsCardText("CRPIX2", "45.5"),
                                     FitsCardText("CD1_1", "-0.000555555555556"),
                                     FitsCardText("CD1_2", "0.0"),
                                     FitsCardText("CD2_1", "0.0"),
                                     FitsCardText("CD2_2", "0.000555555555556")};
    more.insert(more.end(), cards.begin(), cards.end());
    auto bytes = FitsHeaderBytes(ImageCards(16, kWidth, kHeight, more));
    Append(bytes, FitsDataBytes(std::vector<std::int16_t>(kWidth * kHeight, 0)));
    const std::string path = dir.str() + "/f.fits";
    WriteFileBytes(path, bytes);
    EXPECT_TRUE(device.Init(kWidth * kHeight * 2, 1, kWidth, kHeight, true));
    frame.AttachDevice(&device);
    EXPECT_EQ(frame.LoadFits(path, 0), ImgFrame::kLoaded);
    if (!frame.plateSolutionValid()) {
      EXPECT_TRUE(frame.LoadPlateSolution());
    }
    frame.UpdatePlateGeometry();
  }
};

// The frame's lines in their order; the header cards give their numbers and names or leave
// their lines out, and a card that measured nothing (0) leaves its line out as well.
TEST(AutoRunDoneFileTest, LinesFromAFrameWithAndWithoutItsCards) {
  struct Case {
    const char* name;
    std::vector<std::string> cards;
    std::vector<std::string> measured;  // the LIM_MAG, PLT_RES and FWHM lines as written
    std::vector<std::string> named;     // the OBSERVER and TAR_NAME lines as written
  } cases[] = {
      {"all cards",
       {FitsCardText("T_LIMMAG", "'18.5 ' / limiting magnitude"), FitsCardText("T_PLTRES", "0.45"),
        FitsCardText("T_FWHM", "2.25 / pixels"), FitsCardText("OBSERVER", "'J. Doe, K. Roe' / who"),
        FitsCardText("TAR_NAME", "'Field 7'")},
       {"LIM_MAG=18.500000", "PLT_RES=0.450000", "FWHM=2.250000"},
       {"OBSERVER=J. Doe, K. Roe", "TAR_NAME=Field 7"}},
      {"no cards", {}, {}, {}},
      {"target only", {FitsCardText("TAR_NAME", "'M 31'")}, {}, {"TAR_NAME=M 31"}},
      {"an evaluation without stars",
       {FitsCardText("T_LIMMAG", "0.0"), FitsCardText("T_PLTRES", "0.0"),
        FitsCardText("T_FWHM", "0.000000000000")},
       {},
       {}},
      {"FWHM alone", {FitsCardText("T_FWHM", "3.1")}, {"FWHM=3.100000"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrameFile f(c.cards);
    review::DoneFileValues values;
    values.trackSeconds = 125;
    values.observatoryId = 1004;
    review::FillFrameValues(values, f.frame);
    review::FillHeaderNames(values, *f.frame.header());
    const std::vector<std::string> lines = Lines(review::DoneFileText(values));
    std::vector<std::string> keys;
    for (const std::string& line : lines) keys.push_back(Key(line));
    std::vector<std::string> expectedKeys = {"Autorun complete.",
                                             "Track time: 2.08 minutes (125 seconds)",
                                             "DATE_OBS",
                                             "WIDTH_ARCMIN",
                                             "HEIGHT_ARCMIN",
                                             "DIAG_ARCMIN",
                                             "CTR_RA",
                                             "CTR_DE",
                                             "PLATE_SCALE",
                                             "PROC_TIME"};
    for (const std::string& line : c.measured) expectedKeys.push_back(Key(line));
    for (const std::string& line : c.named) expectedKeys.push_back(Key(line));
    expectedKeys.push_back("T_OBS_ID");
    ASSERT_EQ(keys, expectedKeys);
    std::map<std::string, std::string> byKey;
    for (const std::string& line : lines) byKey[Key(line)] = line;
    EXPECT_EQ(byKey["DATE_OBS"], "DATE_OBS=1709323200.000000");
    EXPECT_NEAR(Number(byKey["WIDTH_ARCMIN"]), 4.0, 0.01);
    EXPECT_NEAR(Number(byKey["HEIGHT_ARCMIN"]), 3.0, 0.01);
    EXPECT_NEAR(Number(byKey["DIAG_ARCMIN"]), 5.0, 0.02);
    EXPECT_NEAR(Number(byKey["CTR_RA"]), 200.0, 1e-4);
    EXPECT_NEAR(Number(byKey["CTR_DE"]), 30.0, 1e-4);
    EXPECT_NEAR(Number(byKey["PLATE_SCALE"]), 2.0, 1e-3);
    EXPECT_EQ(byKey["PROC_TIME"], "PROC_TIME=125");
    for (const std::string& line : c.measured) EXPECT_EQ(byKey[Key(line)], line);
    for (const std::string& line : c.named) EXPECT_EQ(byKey[Key(line)], line);
    EXPECT_EQ(byKey["T_OBS_ID"], "T_OBS_ID=1004");
  }
}

// The evaluation's numbers stand in for the cards only on the image it evaluated, and only when
// that image's header lacks them.
TEST(AutoRunDoneFileTest, EvaluationNumbersFillACardlessFirstImage) {
  struct Case {
    const char* name;
    std::vector<std::string> cards;
    bool samePath;
    std::optional<double> fwhm;
  } cases[] = {
      {"cardless, evaluated", {}, true, 3.5},
      {"cardless, another image evaluated", {}, false, std::nullopt},
      {"cards kept", {FitsCardText("T_FWHM", "2.25")}, true, 2.25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrameFile f(c.cards);
    review::DoneFileValues values;
    review::FillFrameValues(values, f.frame);
    const EvalHeaderNumbers numbers{c.samePath ? f.frame.path() : f.dir.str() + "/g.fits", 3.5,
                                    0.25, 17.5};
    review::FillEvalNumbers(values, f.frame.header(), f.frame.path(), numbers);
    EXPECT_EQ(values.fwhm, c.fwhm);
    EXPECT_EQ(values.limitingMagnitude,
              c.samePath && c.cards.empty() ? std::optional(17.5) : std::nullopt);
  }
}

// Without the tracker, a frame or an observatory: zeros and the lines that say so; no
// evaluation numbers, so no lines for them.
TEST(AutoRunDoneFileTest, ARunWithoutTrackerOrFrame) {
  review::DoneFileValues values;
  EXPECT_EQ(review::DoneFileText(values),
            "Autorun complete.\r\nTrack time: Not applicable.\r\nDATE_OBS=0.000000\r\n"
            "WIDTH_ARCMIN=0.000000\r\nHEIGHT_ARCMIN=0.000000\r\nDIAG_ARCMIN=0.000000\r\n"
            "CTR_RA=0.000000\r\nCTR_DE=0.000000\r\nPLATE_SCALE=0.000000\r\nPROC_TIME=0\r\n");
  values.fastTracks = true;
  values.trackSeconds = 0;
  const std::vector<std::string> lines = Lines(review::DoneFileText(values));
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[1], "Track time: 0.00 minutes (0 seconds)");
  EXPECT_EQ(lines[2], "FAST_TRACKER=YES");
  EXPECT_EQ(lines[3], "DATE_OBS=0.000000");
}

TEST(AutoRunDoneFileTest, WritingReplacesTheFileWhole) {
  TempDir dir;
  const std::string path = dir.str() + "/done.txt";
  WriteFileBytes(path, std::vector<unsigned char>(5000, 'x'));
  review::DoneFileValues values;
  values.observer = "A. B.";
  ASSERT_TRUE(review::WriteDoneFile(path, values));
  const auto bytes = ReadFileBytes(path);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), review::DoneFileText(values));
  EXPECT_FALSE(review::WriteDoneFile(dir.str() + "/missing/done.txt", values));
}

TEST(AutoRunDoneFileTest, ObserverReader) {
  const std::string longName(1500, 'n');
  struct Case {
    const char* name;
    std::string text;
    std::string observer;  // after the read, starting from "before"
  } cases[] = {
      {"found", "Autorun complete.\r\nOBSERVER=J. Doe\r\nTAR_NAME=x\r\n", "J. Doe"},
      {"first of two", "OBSERVER=First\nOBSERVER=Second\n", "First"},
      {"value with equals signs, no line end", "OBSERVER=a=b", "a=b"},
      {"key must match exactly", "OBSERVERS=x\r\nobserver=y\r\n OBSERVER=z\r\n", "before"},
      {"missing", "Autorun complete.\r\nTrack time: Not applicable.\r\n", "before"},
      {"empty value", "OBSERVER=\r\n", ""},
      {"value cut at 1023", "OBSERVER=" + longName + "\r\n", std::string(1023, 'n')},
      // A line past 4095 characters comes in pieces; a piece may start with the key.
      {"piece of a long line", "X=" + std::string(4093, 'y') + "OBSERVER=late\r\n", "late"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.str() + "/done.txt";
    WriteFileBytes(path, std::vector<unsigned char>(c.text.begin(), c.text.end()));
    std::string observer = "before";
    EXPECT_TRUE(review::ReadDoneFileObserver(path, observer));
    EXPECT_EQ(observer, c.observer);
  }
  std::string observer = "before";
  EXPECT_FALSE(review::ReadDoneFileObserver("/nonexistent/done.txt", observer));
  EXPECT_EQ(observer, "before");
}

}  // namespace
