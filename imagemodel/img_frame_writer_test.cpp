/*
 * Checks how a loaded frame is written back to disk as a 16-bit FITS file: its name, header cards,
 * pixel words and block padding. Most tests build a SavedFrame, which writes a small source file,
 * loads it through a device and leaves the frame ready to save. They then go through SaveFits for
 * the whole save, or call WriteFitsFile, BuildFitsHeader or the pixel encoders directly to test
 * one stage. Results are judged by raw bytes, by the project's own reader and, where installed, by
 * fitsverify and astropy. A missing outside tool gives an empty optional, which skips the check
 * instead of failing it.
 */
#include "imagemodel/img_frame_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "compute/compute_device.h"
#include "imagemodel/fits_test_files.h"
#include "tests/fits_verify.h"
#include "tests/python_oracle.h"
#include "tests/test_support.h"

namespace {

using varnu::test::Append;
using varnu::test::FitsCardText;
using varnu::test::FitsDataBytes;
using varnu::test::FitsHeaderBytes;
using varnu::test::ImageCards;

// A path that cannot be opened gives an empty vector rather than an error, so callers notice a
// missing file through their size checks.
std::vector<unsigned char> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The axes of a source file and the size it is loaded at (the file's own when -1).
struct SourceShape {
  // Fastest-varying axis first, as in NAXIS1, NAXIS2 and so on: {5, 3, 2} is two planes of 5 x 3.
  // At least two axes are needed, since SavedFrame reads the first two as width and height.
  std::vector<int> axes;
  int forcedWidth = -1, forcedHeight = -1;
};

// FITS fixes the order of these leading cards, so they must come before whatever a test adds. {5,
// 3} gives NAXIS = 2, NAXIS1 = 5, NAXIS2 = 3. No BZERO or BSCALE is written here; a test that
// wants one passes it as an extra card.
std::vector<std::string> AxisCards(const std::vector<int>& axes) {
  std::vector<std::string> cards = {FitsCardText("SIMPLE", "T"), FitsCardText("BITPIX", "16"),
                                    FitsCardText("NAXIS", std::to_string(axes.size()))};
  for (std::size_t i = 0; i < axes.size(); ++i)
    cards.push_back(FitsCardText("NAXIS" + std::to_string(i + 1), std::to_string(axes[i])));
  return cards;
}

// A loaded frame over a one-frame set; pixels 0, 65535, 32768, 1, then 7 (9 past the first
// plane).
struct SavedFrame {
  // The members are destroyed in reverse order. The frame is handed the address of device, so
  // device has to be declared before it to outlive it, and dir goes last, after everything that
  // was loaded from it.
  varnu::test::TempDir dir;
  ComputeDevice device;
  ImgFrame frame;
  std::string source;

  SavedFrame(int width, int height, const std::vector<std::string>& more = {},
             std::string name = "img001.fits")
      : SavedFrame(SourceShape{{width, height}}, more, std::move(name)) {}

  // Writes the source file and loads it in one go. The checks are EXPECT because gtest's fatal
  // assertions cannot be used in a constructor; a failed load is therefore reported while the test
  // body still runs.
  SavedFrame(const SourceShape& shape, const std::vector<std::string>& more = {},
             std::string name = "img001.fits") {
    // Samples in the first plane only. For axes {5, 3, 2} this is 15 while count becomes 30, so
    // the 15 samples of the second plane keep the value 9 and would show up if a deeper plane were
    // read or saved.
    const std::size_t plane = std::size_t(shape.axes[0]) * shape.axes[1];
    std::size_t count = 1;
    for (int axis : shape.axes) count *= std::size_t(axis);
    // Samples are signed words holding the pixel value less 32768, so 7 - 32768 stands for pixel
    // 7.
    std::vector<std::int16_t> samples(count, 9 - 32768);
    std::fill(samples.begin(), samples.begin() + std::ptrdiff_t(plane), 7 - 32768);
    // The extremes and the middle of the range: -32768 is pixel 0, 32767 is 65535, 0 is 32768 and
    // -32767 is 1.
    const std::int16_t head[] = {-32768, 32767, 0, -32767};
    // Limited to the sample count because a 1 x 1 frame has room for the first value only.
    std::copy(head, head + std::min<std::size_t>(4, samples.size()), samples.begin());
    std::vector<std::string> cards = AxisCards(shape.axes);
    cards.insert(cards.end(), more.begin(), more.end());
    std::vector<unsigned char> bytes = FitsHeaderBytes(cards);
    Append(bytes, FitsDataBytes(samples));
    source = dir.str() + "/" + name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // LoadFits opens the file.
    std::ofstream(source, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // The size the frame will have in memory, which sets the device's size too: a 6 x 5 source
    // forced to 4 x 3 needs 4 * 3 * 2 = 24 bytes.
    const int width = shape.forcedWidth > 0 ? shape.forcedWidth : shape.axes[0];
    const int height = shape.forcedHeight > 0 ? shape.forcedHeight : shape.axes[1];
    EXPECT_TRUE(device.Init(std::uint64_t(width) * height * 2, 1, width, height, true));
    frame.AttachDevice(&device);
    // Must come before LoadFits, which is what applies the size. -1 in both leaves the file's own
    // size.
    frame.SetForcedSize(shape.forcedWidth, shape.forcedHeight);
    EXPECT_EQ(frame.LoadFits(source, 0), ImgFrame::kLoaded);
  }

  // Gives the path of the written file, or an empty string when SaveFits refuses or fails. The
  // path is worked out a second time with SaveFitsPath from the same request, so a difference
  // between the two functions shows up as a file that cannot be read.
  std::string Save(const SaveFitsRequest& request) {
    if (!SaveFits(frame, request)) return {};
    return SaveFitsPath(frame, request.prefix, request.keepExtension, request.suffix);
  }
};

// A second, independent reader: astropy runs script on each file in turn and must accept every
// file as standard. Nothing when astropy is missing.
std::optional<std::string> AstropyOutput(const std::string& script,
                                         const std::vector<std::string>& paths) {
  // The given script runs inside the with block, so each of its lines must start with two spaces.
  // It finds the open file in f, the first header in h and its data in d.
  return varnu::test::PythonOutput("import sys\nfrom astropy.io import fits",
                                   "for path in sys.argv[1:]:\n"
                                   " with fits.open(path) as f:\n"
                                   "  f.verify('exception')\n"
                                   "  h = f[0].header\n"
                                   "  d = f[0].data\n" +
                                       script,
                                   paths);
}

std::string Value(const FitsFile& header, std::string_view keyword) {
  auto value = header.Lookup(keyword);
  return value ? ParseFitsValue(*value) : std::string("<none>");
}

// An absent or unreadable number fails the test here and gives -1, so the caller's comparison
// normally fails as well.
double Number(const FitsFile& header, std::string_view keyword) {
  double value = -1;
  EXPECT_TRUE(header.GetDouble(keyword, value)) << keyword;
  return value;
}

// EXPECT rather than ASSERT because a fatal assertion can only be used in a function returning
// void. On failure the caller gets whatever Read left in the header.
FitsFile ReadHeader(const std::string& path) {
  FitsFile header;
  EXPECT_TRUE(header.Read(path, true)) << path;
  return header;
}

TEST(ImgFrameWriter, SavedFileIsUnsignedSixteenBitPaddedToBlocks) {
  SavedFrame saved(100, 80, {FitsCardText("DATE-OBS", "'2023-01-15T03:04:05.25'")});
  SaveFitsRequest request;
  request.force = true;
  request.keepExtension = true;
  request.suffix = "_c";
  const std::string path = saved.Save(request);
  EXPECT_EQ(path, saved.dir.str() + "/s_img001_c.fits");
  const std::vector<unsigned char> bytes = ReadAll(path);
  ASSERT_EQ(bytes.size() % 2880, 0u);
  const FitsFile header = ReadHeader(path);
  const std::size_t data = std::size_t(header.headerSize());
  // 100 x 80 pixels are 16000 bytes, 1600 over five blocks, so 1280 bytes of padding follow. The
  // formula holds only for a size that is not a whole number of blocks, as it would otherwise add
  // one too many.
  ASSERT_EQ(bytes.size(), data + 16000 + 2880 - 16000 % 2880);
  // The first four pixels less 32768, high byte first: 0 becomes 0x8000, 65535 becomes 0x7FFF,
  // 32768 becomes 0x0000 and 1 becomes 0x8001.
  const unsigned char expected[] = {0x80, 0x00, 0x7F, 0xFF, 0x00, 0x00, 0x80, 0x01};
  for (std::size_t i = 0; i < sizeof expected; ++i) EXPECT_EQ(bytes[data + i], expected[i]) << i;
  // The last byte lies in the padding, which FITS wants to be zero for data.
  EXPECT_EQ(bytes.back(), 0);
  EXPECT_EQ(Number(header, "BZERO"), 32768.0);
  EXPECT_EQ(Number(header, "BSCALE"), 1.0);
  EXPECT_EQ(Value(header, "DATE-OBS"), "2023-01-15T03:04:05.25");
  EXPECT_DOUBLE_EQ(saved.frame.bzero(), 32768.0);
  if (const auto report = varnu::test::FitsVerifyReport(path)) {
    EXPECT_EQ(*report, "");
  }

  // Read back: the same pixels.
  ImgFrame back;
  back.AttachDevice(&saved.device);
  ASSERT_EQ(back.LoadFits(path, 0), ImgFrame::kLoaded);
  EXPECT_EQ(back.pixels()[0], 0);
  EXPECT_EQ(back.pixels()[1], 65535);
  EXPECT_EQ(back.pixels()[2], 32768);
  EXPECT_EQ(back.pixels()[5], 7);
}

// The FITS standard's checker on saved frames whose sources carry what capture programs write:
// checksums of the old data, an extension flag, a plate solution, calibration letters.
TEST(ImgFrameWriter, SavedFramesPassFitsverify) {
  const struct {
    const char* name;
    std::vector<std::string> cards;
    bool strip;
  } cases[] = {
      {"checksums of the source",
       {FitsCardText("CHECKSUM", "'9aLcAZ9Z9aJbAY9Z'"), FitsCardText("DATASUM", "'1234567'")},
       false},
      {"extensions announced", {FitsCardText("EXTEND", "T")}, false},
      {"a plate solution kept",
       {FitsCardText("CTYPE1", "'RA---TAN'"), FitsCardText("CTYPE2", "'DEC--TAN'"),
        FitsCardText("CRVAL1", "10.0"), FitsCardText("CRVAL2", "20.0"),
        FitsCardText("CRPIX1", "2.0"), FitsCardText("CRPIX2", "2.0"),
        FitsCardText("CD1_1", "-1.0E-4"), FitsCardText("CD1_2", "0.0"),
        FitsCardText("CD2_1", "0.0"), FitsCardText("CD2_2", "1.0E-4")},
       false},
      {"a plate solution stripped",
       {FitsCardText("CTYPE1", "'RA---TAN'"), FitsCardText("CRVAL1", "10.0")},
       true},
      {"calibration letters", {FitsCardText("CALSTAT", "'BD'")}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SavedFrame saved(8, 6, c.cards);
    // Set for each case, so that the saved header also has to take in a calibration letter next to
    // the cards under test.
    saved.frame.calstatWanted = true;
    saved.frame.flatApplied = true;
    SaveFitsRequest request;
    request.force = true;
    request.stripPlateSolution = c.strip;
    const std::string path = saved.Save(request);
    ASSERT_FALSE(path.empty());
    const std::optional<std::string> report = varnu::test::FitsVerifyReport(path);
    // Skipping leaves the whole test at the first case, as the tool will be missing for the others
    // too.
    if (!report) GTEST_SKIP() << "needs fitsverify (libcfitsio-bin)";
    EXPECT_EQ(*report, "");
  }
}

// A filter name as the user's translation gives it: quotes, more than a card holds, letters
// beyond ASCII.
TEST(ImgFrameWriter, FilterNamesOfAnyTextPassFitsverify) {
  // A card has 80 columns, of which a quoted string value can use 68 between its quotes, and a
  // quote inside the text takes two. After 66 letters just one doubled quote fits, so the third
  // case puts the cut among the quotes, where splitting a pair would end the string early. The
  // last case has bytes outside the printable ASCII that a header may hold.
  const struct {
    const char* name;
    std::string filter;
  } cases[] = {
      {"a quote", "Sloan r'"},
      {"longer than a card", std::string(75, 'R')},
      {"quotes at the cut", std::string(66, 'R') + "''''"},
      {"beyond ASCII", "H\xce\xb1 7nm"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SavedFrame saved(8, 6);
    FitsExtraCards extras;
    extras.filterKeyword = "FILTER";
    extras.filterValue = c.filter;
    const std::string path = saved.dir.str() + "/filtered.fits";
    // Calls WriteFitsFile directly because the filter text travels in the extra cards, which
    // SaveFitsRequest is not used for here.
    ASSERT_TRUE(WriteFitsFile(saved.frame, path, saved.frame.pixels(), 8, 6, false, &extras));
    const std::optional<std::string> report = varnu::test::FitsVerifyReport(path);
    if (!report) GTEST_SKIP() << "needs fitsverify (libcfitsio-bin)";
    EXPECT_EQ(*report, "");
  }
}

TEST(ImgFrameWriter, DataIsPaddedToTheNextBlock) {
  struct Case {
    int width, height;
    // Two bytes a pixel, rounded up to 2880: 100 x 100 is 20000 bytes and takes seven blocks,
    // 20160. 48 x 30 and 60 x 48 fill one and two blocks exactly and must not gain an empty one; a
    // single pixel still takes a whole block.
    std::size_t dataBytes;
  } cases[] = {{100, 100, 20160}, {48, 30, 2880}, {1, 1, 2880}, {60, 48, 5760}};
  for (const Case& c : cases) {
    SavedFrame saved(c.width, c.height);
    SaveFitsRequest request;
    request.force = true;
    const std::string path = saved.Save(request);
    ASSERT_FALSE(path.empty());
    const FitsFile header = ReadHeader(path);
    EXPECT_EQ(ReadAll(path).size(), std::size_t(header.headerSize()) + c.dataBytes)
        << c.width << "x" << c.height;
  }
}

// Only the path is computed; nothing is saved. The prefix keeps the output apart from its source
// in the same folder and is dropped once an output folder is set, as the last case shows. An
// extension is kept in its own letter case, but .fz is not kept as one: with keep it stays inside
// the name and .fit is added, without keep it is replaced.
TEST(ImgFrameWriter, OutputNames) {
  struct Case {
    std::string source;
    bool keep;
    std::string folder;
    std::string expected;
  } cases[] = {
      {"img001.fits", true, "", "s_img001_c.fits"},
      {"img001.fits", false, "", "s_img001_c.fit"},
      {"img001.FTS", true, "", "s_img001_c.FTS"},
      {"img001.fit", true, "", "s_img001_c.fit"},
      {"img001.fz", true, "", "s_img001.fz_c.fit"},
      {"img001.fz", false, "", "s_img001_c.fit"},
      {"img001.fits", true, "out", "out/img001_c.fits"},
  };
  for (const Case& c : cases) {
    SavedFrame saved(4, 4, {}, c.source);
    if (!c.folder.empty()) saved.frame.outputFolder = saved.dir.str() + "/" + c.folder;
    EXPECT_EQ(SaveFitsPath(saved.frame, "s_", c.keep, "_c"), saved.dir.str() + "/" + c.expected);
  }
}

TEST(ImgFrameWriter, SavingNeedsTheFlagOrForceAndReportsFailedWrites) {
  SavedFrame saved(4, 4);
  SaveFitsRequest request;
  // With neither savingEnabled on the frame nor force in the request, SaveFits returns false and
  // leaves no file behind.
  EXPECT_FALSE(SaveFits(saved.frame, request));
  EXPECT_FALSE(std::filesystem::exists(saved.dir.str() + "/s_img001.fit"));
  saved.frame.savingEnabled = true;
  EXPECT_TRUE(SaveFits(saved.frame, request));
  EXPECT_TRUE(std::filesystem::exists(saved.dir.str() + "/s_img001.fit"));
  // A folder in the way of the file: nothing written, false.
  std::filesystem::create_directory(saved.dir.str() + "/s_img002.fit");
  // The path is taken by a directory, so the file cannot be created there.
  EXPECT_FALSE(WriteFitsFile(saved.frame, saved.dir.str() + "/s_img002.fit", saved.frame.pixels(),
                             4, 4, false, nullptr));
  // WriteFitsFile does not create a missing folder; the next test shows SaveFits doing that for an
  // output folder.
  EXPECT_FALSE(WriteFitsFile(saved.frame, saved.dir.str() + "/none/x.fit", saved.frame.pixels(), 4,
                             4, false, nullptr));
  // Fewer pixels than the size asks for, or none.
  EXPECT_FALSE(WriteFitsFile(saved.frame, saved.dir.str() + "/x.fit", saved.frame.pixels().first(3),
                             4, 4, false, nullptr));
  // An empty span is refused like a short one, since 4 x 4 asks for 16 pixels.
  EXPECT_FALSE(WriteFitsFile(saved.frame, saved.dir.str() + "/x.fit", {}, 4, 4, false, nullptr));
}

TEST(ImgFrameWriter, OutputFolderIsEmptiedOnRequestAndCreated) {
  SavedFrame saved(4, 4);
  const std::string folder = saved.dir.str() + "/out";
  // A file one level down shows that emptying is recursive, while the folders themselves stay.
  std::filesystem::create_directories(folder + "/sub");
  std::ofstream(folder + "/sub/old.fit") << "x";
  saved.frame.outputFolder = folder;
  SaveFitsRequest request;
  request.force = true;
  request.clearOutputFolder = true;
  EXPECT_EQ(saved.Save(request), folder + "/img001.fit");
  EXPECT_FALSE(std::filesystem::exists(folder + "/sub/old.fit"));
  EXPECT_TRUE(std::filesystem::exists(folder + "/sub"));
  saved.frame.outputFolder = saved.dir.str() + "/new/deep";
  // clearOutputFolder is still set and this folder does not exist yet, so the save must cope with
  // having nothing to empty and must create both levels.
  EXPECT_FALSE(saved.Save(request).empty());
}

// The letters of the card and those of the flags are joined, put in upper case and in the order B,
// D, F: a card 'D' with flatApplied gives "DF", and 'fb' gives "BF". When calstatWanted is off the
// flags are ignored and the card stays as it was, absent included. When it is on and there are no
// letters, a card with an empty value is expected.
TEST(ImgFrameWriter, CalstatMergesHeaderLettersWithTheFlags) {
  struct Case {
    // The text carries its own FITS quotes, as it goes into the card unchanged.
    std::string calstat;  // empty: no card
    bool bias, dark, flat, wanted;
    std::string expected;
  } cases[] = {
      {"'D'", false, false, true, true, "DF"}, {"'fb'", false, false, false, true, "BF"},
      {"", true, true, true, true, "BDF"},     {"", false, false, false, true, ""},
      {"'D'", false, false, true, false, "D"}, {"", true, false, false, false, "<none>"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> cards;
    if (!c.calstat.empty()) cards.push_back(FitsCardText("CALSTAT", c.calstat));
    SavedFrame saved(4, 4, cards);
    saved.frame.calstatWanted = c.wanted;
    saved.frame.biasApplied = c.bias;
    saved.frame.darkApplied = c.dark;
    saved.frame.flatApplied = c.flat;
    const FitsFile header = BuildFitsHeader(saved.frame, 1, 4, 4, false, nullptr, {});
    EXPECT_EQ(Value(header, "CALSTAT"), c.expected) << c.calstat;
  }
}

TEST(ImgFrameWriter, HeaderCardsBroughtUpToDate) {
  SavedFrame saved(4, 4,
                   {FitsCardText("BSCALE", "2.0"), FitsCardText("BAYERPAT", "'RGGB'"),
                    FitsCardText("TIME-OBS", "'01:00:00'"), FitsCardText("CTYPE1", "'RA---TAN'"),
                    FitsCardText("CRVAL1", "10.0"), FitsCardText("OBJECT", "'M1'")});
  saved.frame.debayered = true;
  FitsExtraCards extras;
  // Seconds since 1970 in UTC; this one is 2023-01-15 03:04:05.25.
  extras.obsTime = 1673751845.25;
  extras.beginTime = 1673751845.25;
  // 03:04:34.9996 rounds to whole milliseconds as 35.000. The carry has to reach the seconds, in
  // DATE-END and UT-END alike.
  extras.endTime = 1673751874.9996;
  extras.exposure = 30;
  extras.stacked = true;
  extras.subFrameCount = 12;
  extras.filterKeyword = "FILTER";
  extras.filterValue = "R";
  FitsWriteOptions options;
  options.applyQFactor = true;
  options.qFactor = 4;
  // The size 3 x 2 differs from the 4 x 4 frame on purpose: NAXIS1 and NAXIS2 must follow the
  // arguments. The true asks for the plate solution to be removed, which takes CTYPE1 and CRVAL1
  // but leaves OBJECT.
  const FitsFile header = BuildFitsHeader(saved.frame, 1, 3, 2, true, &extras, options);
  struct Expect {
    const char* keyword;
    const char* value;
  } expected[] = {
      {"BAYERPAT", "<none>"},
      {"TIME-OBS", "<none>"},
      {"CTYPE1", "<none>"},
      {"CRVAL1", "<none>"},
      {"OBJECT", "M1"},
      {"NAXIS1", "3"},
      {"NAXIS2", "2"},
      {"DATE-OBS", "2023-01-15T03:04:05.250"},
      {"GPS_SUTC", "2023-01-15T03:04:05.250"},
      {"UT-BEG", "03:04:05.250"},
      {"DATE-END", "2023-01-15T03:04:35.000"},
      {"UT-END", "03:04:35.000"},
      {"STACK", "T"},
      {"SUBFRMS", "12"},
      {"FILTER", "R"},
  };
  for (const Expect& e : expected) EXPECT_EQ(Value(header, e.keyword), e.value) << e.keyword;
  EXPECT_EQ(Number(header, "BSCALE"), 1.0);
  EXPECT_EQ(Number(header, "Q_FACTOR"), 4.0);
  EXPECT_EQ(Number(header, "EXPOSURE"), 30.0);
  EXPECT_EQ(Number(header, "EXPTIME"), 30.0);
  // The frame's own header keeps its cards.
  EXPECT_EQ(Value(*saved.frame.header(), "BAYERPAT"), "RGGB");
  EXPECT_EQ(Value(*saved.frame.header(), "BSCALE"), "2.0");
}

TEST(ImgFrameWriter, MorePlanesInsertNaxis3AfterNaxis2) {
  SavedFrame saved(4, 4);
  const FitsFile header = BuildFitsHeader(saved.frame, 3, 4, 4, false, nullptr, {});
  EXPECT_EQ(Value(header, "NAXIS"), "3");
  // Guards the index below. SIMPLE, BITPIX, NAXIS, NAXIS1 and NAXIS2 take places 0 to 4, so NAXIS3
  // belongs at 5; its keyword is compared with the padding to eight characters.
  ASSERT_GT(header.cards().size(), 5u);
  EXPECT_EQ(header.cards()[5].keyword, "NAXIS3  ");
}

// The stored word is (v - bzero) / bscale held to the signed 16-bit range: 7 / 2 = 3.5 is cut to
// 3, 65535 with no offset stops at 0x7FFF, and 5 - 10 = -5 is 0xFFFB in two's complement.
TEST(ImgFrameWriter, PixelConversionTruncatesAndSaturates) {
  struct Case {
    std::uint16_t v;
    double bzero, bscale;
    std::uint16_t word;
  } cases[] = {{0, 32768, 1, 0x8000}, {65535, 32768, 1, 0x7FFF}, {32768, 32768, 1, 0x0000},
               {7, 0, 2, 3},          {65535, 0, 1, 0x7FFF},     {5, 10, 1, 0xFFFB}};
  for (const Case& c : cases) {
    // Starts with one byte in place to show that the word is appended: the size becomes 3 and the
    // word sits at 1 and 2, high byte first.
    std::vector<unsigned char> out = {0xAA};
    const std::uint16_t v[] = {c.v};
    AppendPixels16(out, v, c.bzero, c.bscale);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[1] << 8 | out[2], c.word) << c.v;
  }
}

// The encoding into a span stops where either side ends.
TEST(ImgFrameWriter, PixelEncodingFillsAsMuchOfTheSpanAsThePixelsReach) {
  const std::uint16_t v[] = {1, 0x8001, 65535};
  // Room for 3 bytes holds one whole pixel and leaves the odd byte at 0xAA; room for 9 exceeds the
  // 6 bytes of three pixels and leaves the last three untouched.
  for (const std::size_t room : {0u, 3u, 4u, 6u, 9u}) {
    std::vector<unsigned char> out(room, 0xAA);
    EncodePixels16(out, v, 32768, 1);
    const std::vector<unsigned char> all = {0x80, 0x01, 0x00, 0x01, 0x7F, 0xFF};
    for (std::size_t i = 0; i < room; ++i)
      EXPECT_EQ(out[i], i < std::min(room / 2 * 2, all.size()) ? all[i] : 0xAA) << room << " " << i;
  }
}

// A frame of more pixels than one piece of the writer, the last piece a short one.
TEST(ImgFrameWriter, DataOfManyPiecesComeOutWordForWordAndPadded) {
  SavedFrame saved(4, 4);
  // 550000 pixels make 1100000 bytes, which pad to 382 blocks or 1100160 bytes, so 160 zeros are
  // expected at the end. The size comes from the arguments and has nothing to do with the 4 x 4
  // frame, which only supplies the header.
  constexpr int kWidth = 1100, kHeight = 500;
  std::vector<std::uint16_t> pixels(std::size_t{kWidth} * kHeight);
  // Neighbouring pixels get clearly different values, so a piece that is lost, repeated or shifted
  // shows at the first wrong word.
  for (std::size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = static_cast<std::uint16_t>(i * 40503u >> 3);
  const std::string path = saved.dir.str() + "/many_pieces.fits";
  ASSERT_TRUE(WriteFitsFile(saved.frame, path, pixels, kWidth, kHeight, false, nullptr));
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
  const std::size_t data = pixels.size() * 2, padded = (data + 2879) / 2880 * 2880;
  ASSERT_EQ(bytes.size() % 2880, 0u);
  ASSERT_GT(bytes.size(), padded);
  // Finds the data by counting back from the end of the file, without relying on a header reader.
  // Flipping the top bit of a word equals subtracting 32768 in 16 bits, hence the XOR below.
  const unsigned char* at = bytes.data() + bytes.size() - padded;
  for (std::size_t i = 0; i < pixels.size(); ++i)
    ASSERT_EQ(at[2 * i] << 8 | at[2 * i + 1], pixels[i] ^ 0x8000) << i;
  for (std::size_t i = data; i < padded; ++i) ASSERT_EQ(at[i], 0) << i;
}

TEST(ImgFrameWriter, AnotherFitsReaderAgreesOnCardsAndPixels) {
  SavedFrame saved(
      5, 3,
      {FitsCardText("DATE-OBS", "'2023-01-15T03:04:05.25'"), FitsCardText("EXPTIME", "30.0")});
  SaveFitsRequest request;
  request.force = true;
  request.keepExtension = true;
  const std::string path = saved.Save(request);
  ASSERT_FALSE(path.empty());
  const auto output = AstropyOutput(
      "  print(len(f), h['BITPIX'], h['BZERO'], h['BSCALE'], h['NAXIS1'], h['NAXIS2'])\n"
      "  print(h['DATE-OBS'], h['EXPTIME'])\n"
      "  print(d.dtype.name, d.shape, ' '.join(str(v) for v in d.ravel()))\n",
      {path});
  if (!output) GTEST_SKIP() << "python3-astropy is not installed (scripts/setup installs it)";
  // One HDU, and a shape with rows first, so 5 x 3 reads as (3, 5). The pixels come out as
  // unsigned because astropy applies the BZERO of 32768: the four leading values, then eleven
  // sevens.
  EXPECT_EQ(*output,
            "1 16 32768.0 1.0 5 3\n"
            "2023-01-15T03:04:05.25 30.0\n"
            "uint16 (3, 5) 0 65535 32768 1 7 7 7 7 7 7 7 7 7 7 7\n");
}

// The header describes the one plane of the size that is written, whatever the source held.
TEST(ImgFrameWriter, CutPaddedAndDeepSourcesAreWrittenWithTheShapeOfTheirPixels) {
  struct Case {
    const char* name;
    SourceShape shape;
    int width, height;
  } cases[] = {
      {"cut", {{6, 5}, 4, 3}, 4, 3},
      {"padded", {{4, 3}, 6, 5}, 6, 5},
      {"three axes", {{5, 3, 2}}, 5, 3},
      {"four axes", {{5, 3, 2, 2}}, 5, 3},
      {"three axes, cut", {{6, 5, 3}, 4, 3}, 4, 3},
  };
  // The frames are kept until the end because astropy reads the files after the loop, and each
  // file lives in its frame's temporary folder. They are held by pointer because a frame keeps the
  // address of its sibling device, which must not move when the vector grows.
  std::vector<std::unique_ptr<SavedFrame>> frames;
  std::vector<std::string> paths;
  std::string expected;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frames.push_back(
        std::make_unique<SavedFrame>(c.shape, std::vector{FitsCardText("OBJECT", "'M1'")}));
    SavedFrame& saved = *frames.back();
    SaveFitsRequest request;
    request.force = true;
    request.keepExtension = true;
    request.suffix = "_c";
    paths.push_back(saved.Save(request));
    const std::string& path = paths.back();
    ASSERT_FALSE(path.empty());
    const std::size_t data = std::size_t(c.width) * c.height * 2;
    EXPECT_EQ(ReadAll(path).size(),
              std::size_t(ReadHeader(path).headerSize()) + (data + 2879) / 2880 * 2880);

    // A device of the written size, separate from the fixture's, so the file is loaded back on its
    // own terms with no forced size.
    ComputeDevice device;
    ASSERT_TRUE(device.Init(data, 1, c.width, c.height, true));
    ImgFrame back;
    back.AttachDevice(&device);
    ASSERT_EQ(back.LoadFits(path, 0), ImgFrame::kLoaded);
    EXPECT_EQ(back.width(), c.width);
    EXPECT_EQ(back.height(), c.height);
    EXPECT_EQ(Value(*back.header(), "NAXIS"), "2");
    EXPECT_EQ(Value(*back.header(), "OBJECT"), "M1");
    // Comparing with the frame's pixels also shows that a deep source was saved from its first
    // plane, as the later ones hold 9.
    EXPECT_EQ(std::vector<std::uint16_t>(back.pixels().begin(), back.pixels().end()),
              std::vector<std::uint16_t>(saved.frame.pixels().begin(), saved.frame.pixels().end()));
    // One line per file in the order of paths, such as "2 (3, 4) ['NAXIS', 'NAXIS1', 'NAXIS2'] M1"
    // for the cut case. A leftover NAXIS3 would appear in the list.
    expected += "2 (" + std::to_string(c.height) + ", " + std::to_string(c.width) +
                ") ['NAXIS', 'NAXIS1', 'NAXIS2'] M1\n";
  }
  const auto output = AstropyOutput(
      "  print(h['NAXIS'], d.shape, [k for k in h if k.startswith('NAXIS')], h['OBJECT'])\n",
      paths);
  if (!output) GTEST_SKIP() << "python3-astropy is not installed (scripts/setup installs it)";
  EXPECT_EQ(*output, expected);
}

// Whatever path names it, a frame's own file is never the destination of its save.
TEST(ImgFrameWriter, TheFramesOwnSourceIsNeverWrittenOver) {
  SavedFrame saved(4, 4);
  const std::filesystem::path dir = saved.dir.path();
  std::filesystem::create_directory_symlink(dir, dir / "linked");
  std::filesystem::create_symlink(saved.source, dir / "alias.fits");
  // A hard link is a second name for the same file with nothing to resolve, so comparing
  // cleaned-up paths is not enough to recognise it.
  std::filesystem::create_hard_link(saved.source, dir / "hard.fits");
  // Taken before the first attempt: a refusal alone proves little if the file has already been
  // opened and truncated, so the bytes are compared after each try.
  const std::vector<unsigned char> before = ReadAll(saved.source);
  const std::string destinations[] = {
      saved.source,
      dir.string() + "/./img001.fits",
      dir.string() + "/linked/img001.fits",
      dir.string() + "/alias.fits",
      dir.string() + "/hard.fits",
  };
  for (const std::string& destination : destinations) {
    EXPECT_FALSE(
        WriteFitsFile(saved.frame, destination, saved.frame.pixels(), 4, 4, false, nullptr))
        << destination;
    EXPECT_TRUE(ReadAll(saved.source) == before) << destination;
  }
  // A marked frame with no prefix and no output folder would land on its source.
  saved.frame.savingEnabled = true;
  SaveFitsRequest request;
  request.prefix.clear();
  // Without this the name would end in .fit and miss the source, which ends in .fits.
  request.keepExtension = true;
  EXPECT_FALSE(SaveFits(saved.frame, request));
  // The same file again, this time through an output folder that is a link to the source's own
  // folder.
  saved.frame.outputFolder = dir.string() + "/linked";
  EXPECT_FALSE(SaveFits(saved.frame, request));
  EXPECT_TRUE(ReadAll(saved.source) == before);
}

}  // namespace
