#include "imagemodel/fits_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "imagemodel/fits_pixel_reader.h"
#include "imagemodel/fits_test_files.h"
#include "tests/scoped_fifo.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;
using namespace varnu::test;
using namespace std::string_view_literals;

namespace {

std::vector<std::string> NumberedCards(int count) {
  std::vector<std::string> cards = {FitsCardText("SIMPLE", "T"), FitsCardText("NAXIS", "0")};
  while (static_cast<int>(cards.size()) < count)
    cards.push_back(FitsCardText("K" + std::to_string(cards.size()), "1"));
  return cards;
}

class FitsFileTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::vector<unsigned char>& bytes) {
    const fs::path path = dir_.path() / name;
    WriteFileBytes(path, bytes);
    return path.string();
  }
  std::string WriteImage(const std::vector<std::string>& more, int bitpix = 16, int width = 4,
                         int height = 3) {
    auto bytes = FitsHeaderBytes(ImageCards(bitpix, width, height, more));
    Append(bytes,
           FitsDataBytes(std::vector<std::int16_t>(static_cast<std::size_t>(width * height), 7)));
    return Write("image.fits", bytes);
  }
  TempDir dir_;
};

TEST_F(FitsFileTest, HeaderBlocksEndAtTheEndCard) {
  for (const auto& [cards, blocks] : {std::pair{35, 1}, std::pair{36, 2}}) {
    FitsFile file;
    ASSERT_TRUE(file.Read(Write("h.fits", FitsHeaderBytes(NumberedCards(cards))), false));
    EXPECT_EQ(file.headerSize(), blocks * 2880);
    EXPECT_EQ(file.headerBlocks().size(), static_cast<std::size_t>(blocks));
    EXPECT_EQ(file.cards().size(), static_cast<std::size_t>(cards));
    EXPECT_EQ(file.dataSize(), 0);
    std::vector<unsigned char> written;
    file.WriteHeader(written);
    EXPECT_EQ(written, FitsHeaderBytes(NumberedCards(cards)));
  }
}

TEST_F(FitsFileTest, LookupsMatchCaseInsensitivelyAndFirstWins) {
  FitsFile file;
  ASSERT_TRUE(
      file.Read(WriteImage({FitsCardText("OBJECT", "'first'"), FitsCardText("OBJECT", "'second'"),
                            FitsCardText("EXPTIME", "30.5 / s")}),
                true));
  std::int32_t width = 0;
  EXPECT_TRUE(file.GetInt("naxis1", width));
  EXPECT_EQ(width, 4);
  std::int32_t untouched = 99;
  EXPECT_FALSE(file.GetInt("MISSING", untouched));
  EXPECT_EQ(untouched, 99);
  double exposure = 0;
  EXPECT_TRUE(file.GetDouble("EXPTIME", exposure));
  EXPECT_EQ(exposure, 30.5);
  EXPECT_EQ(ParseFitsValue(*file.Lookup("object")), "first");
  FitsCard card;
  EXPECT_TRUE(file.GetCard("NAXIS", card));
  EXPECT_EQ(card.keyword, "NAXIS   ");
  EXPECT_TRUE(file.HasAxisKeyword());
  EXPECT_EQ(file.dataSize(), 2880);
  EXPECT_EQ(file.data()[1], 7);
}

TEST_F(FitsFileTest, DataSizeCountsEveryAxisAndGroups) {
  struct Case {
    std::vector<std::string> cards;
    std::int64_t bytes;
  };
  const Case cases[] = {
      {{FitsCardText("NAXIS", "0")}, 0},
      {{FitsCardText("BITPIX", "-32"), FitsCardText("NAXIS", "2"), FitsCardText("NAXIS1", "100"),
        FitsCardText("NAXIS2", "100")},
       40000},
      {{FitsCardText("BITPIX", "16"), FitsCardText("NAXIS", "4"), FitsCardText("NAXIS1", "3"),
        FitsCardText("NAXIS2", "5"), FitsCardText("NAXIS3", "2"), FitsCardText("NAXIS4", "7")},
       2 * 3 * 5 * 2 * 7},
      {{FitsCardText("BITPIX", "8"), FitsCardText("NAXIS", "1"), FitsCardText("NAXIS1", "10"),
        FitsCardText("PCOUNT", "6"), FitsCardText("GCOUNT", "3")},
       48},
      // Case-insensitive, the first card of a keyword wins, NAXIS01 is not NAXIS1.
      {{FitsCardText("bitpix", "16"), FitsCardText("Naxis", "2"), FitsCardText("NAXIS01", "9"),
        FitsCardText("naxis2", "5"), FitsCardText("NAXIS1", "3"), FitsCardText("NAXIS2", "9"),
        FitsCardText("BITPIX", "8"), FitsCardText("NAXIS", "3")},
       2 * 3 * 5},
  };
  for (const Case& c : cases) {
    FitsFile file;
    for (const std::string& text : c.cards)
      file.InsertRawCard(text.substr(0, 8), text.substr(8), true, -1);
    EXPECT_EQ(file.UnpaddedDataSize(), c.bytes);
  }
}

TEST_F(FitsFileTest, ExtensionsFollowThePrimaryUnit) {
  std::vector<unsigned char> bytes = FitsHeaderBytes(
      {FitsCardText("SIMPLE", "T"), FitsCardText("NAXIS", "0"), FitsCardText("EXTEND", "T")});
  for (int i = 0; i < 2; ++i) {
    Append(bytes, FitsHeaderBytes(ImageCards(16, 2, 2, {}, false)));
    Append(bytes, FitsDataBytes(std::vector<std::int16_t>{1, 2, 3, std::int16_t(i)}));
  }
  FitsFile file;
  ASSERT_TRUE(file.Read(Write("ext.fits", bytes), true));
  EXPECT_TRUE(file.extendSeen());
  ASSERT_EQ(file.extensions().size(), 2u);
  EXPECT_FALSE(file.extensions()[1].primary());
  EXPECT_EQ(file.extensions()[1].data()[7], 1);
  EXPECT_TRUE(file.complete());

  // An extension without END and without axis keywords in its first block is dropped.
  std::vector<unsigned char> broken = FitsHeaderBytes(
      {FitsCardText("SIMPLE", "T"), FitsCardText("NAXIS", "0"), FitsCardText("EXTEND", "T")});
  Append(broken, FitsHeaderBytes({FitsCardText("XTENSION", "'IMAGE'")}, false));
  Append(broken, FitsHeaderBytes({FitsCardText("NAXIS", "0")}));
  ASSERT_TRUE(file.Read(Write("broken.fits", broken), true));
  EXPECT_TRUE(file.extensions().empty());
  EXPECT_FALSE(file.complete());
}

TEST_F(FitsFileTest, BadInputFailsWithoutCrashing) {
  const std::vector<unsigned char> header = FitsHeaderBytes(ImageCards(16, 4, 3));
  std::vector<unsigned char> shortData = header;
  shortData.resize(header.size() + 10);
  std::vector<unsigned char> insideHeader = header;
  insideHeader.resize(2000);
  const std::string text = "not a FITS file at all\n";
  struct Case {
    std::string name;
    std::vector<unsigned char> bytes;
    bool headerOnly;  // reading without data succeeds
  };
  const Case cases[] = {
      {"overflow",
       FitsHeaderBytes(
           ImageCards(16, 2000000000, 2000000000,
                      {FitsCardText("NAXIS", "3"), FitsCardText("NAXIS3", "2000000000")})),
       false},
      {"negative axis", FitsHeaderBytes(ImageCards(16, -4, 3)), false},
      {"too many axes",
       FitsHeaderBytes({FitsCardText("SIMPLE", "T"), FitsCardText("NAXIS", "1000")}), false},
      {"missing end", FitsHeaderBytes(ImageCards(16, 4, 3), false), false},
      {"inside header", insideHeader, false},
      {"empty", {}, false},
      {"not fits", std::vector<unsigned char>(text.begin(), text.end()), false},
      {"no simple", FitsHeaderBytes({FitsCardText("NAXIS", "0")}), false},
      {"short data", shortData, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Write("bad.fits", c.bytes);
    FitsFile file;
    EXPECT_FALSE(file.Read(path, true));
    EXPECT_EQ(file.Read(path, false), c.headerOnly);
    if (c.headerOnly) {
      EXPECT_FALSE(file.complete());
    }
  }
  FitsFile file;
  EXPECT_FALSE(file.Read((dir_.path() / "missing.fits").string(), false));
  EXPECT_FALSE(file.Read(dir_.str(), false));
}

TEST_F(FitsFileTest, FifoIsRefusedWithoutBlocking) {
  const ScopedFifo fifo(dir_.path() / "fifo.fits");
  ASSERT_TRUE(fifo.made());
  const std::string path = fifo.str();
  EXPECT_EQ(fifo.ReadWithin([&] { return FitsFile().Read(path, false); }), false);
  EXPECT_EQ(fifo.ReadWithin([&] { return FitsFile().Read(path, true); }), false);
  EXPECT_EQ(fifo.ReadWithin([&] { return FitsFile().SaveHeaders(path); }), false);
  EXPECT_EQ(fifo.ReadWithin([&] { return FitsPixelReader().Open(path); }), false);
}

// Thousands of blocks in an extension header whose only axis keyword of the first block is its
// last card; repeated keywords further down do not count.
TEST_F(FitsFileTest, LongExtensionHeaderKeepsFirstKeywordsAndDataSize) {
  constexpr int kBlocks = 1000;
  std::vector<std::string> cards = {FitsCardText("XTENSION", "'IMAGE   '"),
                                    FitsCardText("BITPIX", "16")};
  while (cards.size() < 35) cards.push_back(FitsCardText("K" + std::to_string(cards.size()), "1"));
  cards.push_back(FitsCardText("naxis2", "3"));
  while (cards.size() < 36 * kBlocks - 8) cards.push_back(FitsCardText("HISTORY", ""));
  cards.push_back(FitsCardText("NAXIS", "2"));
  cards.push_back(FitsCardText("NAXIS1", "5"));
  for (const char* keyword : {"NAXIS1", "NAXIS2", "BITPIX", "NAXIS"})
    cards.push_back(FitsCardText(keyword, "1000"));
  std::vector<unsigned char> bytes = FitsHeaderBytes(
      {FitsCardText("SIMPLE", "T"), FitsCardText("NAXIS", "0"), FitsCardText("EXTEND", "T")});
  Append(bytes, FitsHeaderBytes(cards));
  Append(bytes, FitsDataBytes(std::vector<std::int16_t>(15, 4)));
  FitsFile file;
  ASSERT_TRUE(file.Read(Write("long.fits", bytes), true));
  EXPECT_TRUE(file.complete());
  ASSERT_EQ(file.extensions().size(), 1u);
  const FitsFile& extension = file.extensions()[0];
  EXPECT_EQ(extension.headerSize(), 2880 * kBlocks);
  EXPECT_EQ(extension.UnpaddedDataSize(), 2 * 5 * 3);
  EXPECT_EQ(extension.dataSize(), 2880);
  EXPECT_EQ(extension.data()[29], 4);
  std::int32_t height = 0;
  EXPECT_TRUE(extension.GetInt("NAXIS2", height));
  EXPECT_EQ(height, 3);
}

TEST_F(FitsFileTest, HeaderDates) {
  struct Case {
    std::vector<std::string> cards;
    FitsDateParts parts;
  };
  const Case cases[] = {
      {{FitsCardText("DATE-OBS", "'2023-01-15T03:04:05.25'")}, {2023, 1, 15, 3, 4, 5, 0.25}},
      {{FitsCardText("DATE-OBS", "'2023-01-15 03:04:05'")}, {2023, 1, 15, 3, 4, 5, 0.0}},
      {{FitsCardText("DATE-OBS", "'15/01/23'"), FitsCardText("TIME-OBS", "'03:04:05'")},
       {2023, 1, 15, 3, 4, 5, 0.0}},
      {{FitsCardText("DATE-OBS", "'5/1/70'"), FitsCardText("UT", "'01:02:03.5'")},
       {1970, 1, 5, 1, 2, 3, 0.5}},
      {{FitsCardText("DATE_OBS", "'15/01/69'")}, {2069, 1, 15, 0, 0, 0, 0.0}},
      {{FitsCardText("DATE", "'15/01/1999'")}, {1999, 1, 15, 0, 0, 0, 0.0}},
      {{FitsCardText("DATE", "'2001/02/03'")}, {2001, 2, 3, 0, 0, 0, 0.0}},
      {{FitsCardText("DATE-OBS", "'2020-01-01T00:00:00'"),
        FitsCardText("GPS_SUTC", "'2021-02-03T04:05:06.125'")},
       {2021, 2, 3, 4, 5, 6, 0.125}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cards.front());
    FitsFile file;
    ASSERT_TRUE(file.Read(WriteImage(c.cards), false));
    FitsDateParts p;
    ASSERT_TRUE(file.GetObsDateParts(p));
    EXPECT_EQ(std::tie(p.year, p.month, p.day, p.hour, p.minute, p.second),
              std::tie(c.parts.year, c.parts.month, c.parts.day, c.parts.hour, c.parts.minute,
                       c.parts.second));
    EXPECT_DOUBLE_EQ(p.fraction, c.parts.fraction);
  }
  FitsFile file;
  ASSERT_TRUE(file.Read(WriteImage({FitsCardText("DATE-OBS", "'2023-01-15T03:04:05.25'")}), false));
  double seconds = 0;
  ASSERT_TRUE(file.GetObsTime(seconds));
  EXPECT_DOUBLE_EQ(seconds, 1673751845.25);

  ASSERT_TRUE(file.Read(WriteImage({}), false));
  double untouched = -1;
  EXPECT_FALSE(file.GetObsTime(untouched));
  EXPECT_EQ(untouched, -1);
  FitsDateParts none;
  EXPECT_FALSE(file.GetObsDateParts(none));
  EXPECT_EQ(none.year, 1970);
}

TEST_F(FitsFileTest, EditingCardsAndFilterName) {
  FitsFile file;
  ASSERT_TRUE(file.Read(WriteImage({FitsCardText("FILTERS", "'R '")}), false));
  std::string keyword, value;
  const std::vector<std::string> filterKeywords = {"FILTER", "FILTERS"};
  EXPECT_TRUE(file.GetFilterName(filterKeywords, keyword, value));
  EXPECT_EQ(keyword, "FILTERS");
  EXPECT_EQ(value, "R");

  const std::size_t count = file.cards().size();
  file.SetCard(FitsValue::Integer(9), "naxis1", "", false, -1);
  EXPECT_EQ(file.cards()[3].value.substr(0, 22), "=                    9");
  EXPECT_EQ(file.SetCard(FitsValue::String("x"), "ABSENT", "", false, -1), nullptr);
  file.SetCard(FitsValue::String("M31"), "OBJECT", "target", true, 1);
  EXPECT_EQ(file.cards()[1].keyword, "OBJECT  ");
  file.InsertRawCard("HISTORY", "made here", false, -1);
  EXPECT_EQ(file.cards().back().value, FormatFitsValue(FitsValue::Raw("= made here"), ""));
  EXPECT_EQ(file.cards().size(), count + 2);
  file.RemoveCard("object");
  file.RemoveCard("FILTERS");
  EXPECT_FALSE(file.GetFilterName(filterKeywords, keyword, value));
  EXPECT_EQ(value, "---");
}

TEST_F(FitsFileTest, SaveHeadersKeepsDataAndRefusesIncompleteFiles) {
  std::vector<unsigned char> bytes =
      FitsHeaderBytes(ImageCards(16, 4, 3, {FitsCardText("EXTEND", "T")}));
  Append(bytes, FitsDataBytes(std::vector<std::int16_t>(12, 0x0102)));
  Append(bytes, FitsHeaderBytes(ImageCards(16, 2, 1, {}, false)));
  Append(bytes, FitsDataBytes(std::vector<std::int16_t>{5, 6}));
  const std::string path = Write("edit.fits", bytes);

  FitsFile edited;
  ASSERT_TRUE(edited.Read(path, false));
  edited.SetCard(FitsValue::String("edited"), "OBJECT", "", true, -1);
  for (int i = 0; i < 40; ++i) edited.InsertRawCard("COMMENT", "grows the header", false, -1);
  edited.extensions()[0].SetCard(FitsValue::Integer(3), "EXTVER", "", true, -1);
  ASSERT_TRUE(edited.SaveHeaders(path));

  FitsFile reread;
  ASSERT_TRUE(reread.Read(path, true));
  EXPECT_EQ(ParseFitsValue(*reread.Lookup("OBJECT")), "edited");
  EXPECT_EQ(reread.headerSize(), 2 * 2880);
  EXPECT_EQ(std::vector(reread.data().begin(), reread.data().end()),
            FitsDataBytes(std::vector<std::int16_t>(12, 0x0102)));
  ASSERT_EQ(reread.extensions().size(), 1u);
  EXPECT_TRUE(reread.extensions()[0].Lookup("EXTVER"));
  EXPECT_EQ(reread.extensions()[0].data()[3], 6);
  EXPECT_EQ(fs::file_size(path) % 2880, 0u);

  // A short last unit, or fewer edited extensions than the file has: the file stays as it is.
  std::vector<unsigned char> shortFile = bytes;
  shortFile.resize(shortFile.size() - 2880);
  const std::string shortPath = Write("short.fits", shortFile);
  EXPECT_FALSE(edited.SaveHeaders(shortPath));
  EXPECT_EQ(ReadFileBytes(shortPath), shortFile);
  FitsFile primaryOnly;
  ASSERT_TRUE(primaryOnly.Read(WriteImage({}), false));
  EXPECT_FALSE(primaryOnly.SaveHeaders(path));
  EXPECT_FALSE(edited.SaveHeaders((dir_.path() / "missing.fits").string()));

  // A last data unit without its padding is whole; the rewrite pads it.
  std::vector<unsigned char> unpadded = FitsHeaderBytes(ImageCards(16, 4, 3));
  Append(unpadded, FitsDataBytes(std::vector<std::int16_t>(12, 3), false));
  const std::string unpaddedPath = Write("unpadded.fits", unpadded);
  FitsFile plain;
  ASSERT_TRUE(plain.Read(unpaddedPath, true));
  EXPECT_TRUE(plain.complete());
  ASSERT_TRUE(plain.SaveHeaders(unpaddedPath));
  EXPECT_EQ(fs::file_size(unpaddedPath), 2u * 2880);
  EXPECT_FALSE(fs::exists(dir_.path() / "missing.fits"));
}

// Mutated headers: every read either fails or yields sizes that fit the file, and the pixel
// reader either fails or copies the whole image.
TEST_F(FitsFileTest, MutatedHeadersNeverBreakTheReader) {
  std::vector<unsigned char> good = FitsHeaderBytes(ImageCards(
      -32, 30, 20,
      {FitsCardText("EXTEND", "T"), FitsCardText("DATE-OBS", "'2023-01-15T03:04:05.25'"),
       FitsCardText("BZERO", "0"), FitsCardText("PCOUNT", "0"), FitsCardText("GCOUNT", "1")}));
  Append(good, FitsDataBytes(std::vector<float>(600, 1.5f)));
  Append(good, FitsHeaderBytes(ImageCards(16, 3, 3, {}, false)));
  Append(good, FitsDataBytes(std::vector<std::int16_t>(9, 1)));
  const std::string_view alphabet = "0123456789-+ '=/.ETXNAISDQZ\0\xff"sv;
  std::mt19937 random(12345);
  for (int round = 0; round < 400; ++round) {
    std::vector<unsigned char> bytes = good;
    const int edits = 1 + static_cast<int>(random() % 8);
    for (int e = 0; e < edits; ++e) {
      const std::size_t at = random() % (round % 4 == 0 ? bytes.size() : 2880);
      bytes[at] = static_cast<unsigned char>(alphabet[random() % alphabet.size()]);
    }
    if (round % 5 == 0) bytes.resize(random() % bytes.size());
    const std::string path = Write("fuzz.fits", bytes);
    FitsFile file;
    for (bool withData : {false, true}) {
      if (!file.Read(path, withData)) continue;
      EXPECT_EQ(file.headerSize() % 2880, 0);
      EXPECT_LE(file.headerSize(), static_cast<std::int64_t>(bytes.size()));
      EXPECT_EQ(file.dataSize() % 2880, 0);
      FitsDateParts parts;
      file.GetObsDateParts(parts);
      double seconds;
      file.GetObsTime(seconds);
    }
    FitsPixelReader reader;
    if (reader.Open(path)) {
      std::vector<std::uint16_t> pixels(static_cast<std::size_t>(reader.width()) *
                                        static_cast<std::size_t>(reader.height()));
      EXPECT_TRUE(reader.CopyTo16(pixels));
    }
  }
}

}  // namespace
