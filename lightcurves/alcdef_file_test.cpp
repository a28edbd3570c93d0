/*
 * Feeds ALCDEF texts through the reader, the conversion to photometry sets and the writer, and
 * compares what comes out field by field or line by line. The in-memory tests start from the
 * shared two-block text or a short one of their own. Tests that need real files use a fixture with
 * its own temporary folder, and check the session or the old file after a failure as well as after
 * success. Magnitudes and times are followed through import and export, so the expected numbers
 * show which corrections each direction applies.
 */
#include "lightcurves/alcdef_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "foundation/time_conversions.h"
#include "tests/full_disk.h"
#include "tests/test_support.h"

namespace {

// Two blocks as the standard lays them out, with comments and observers.
constexpr std::string_view kTwoBlocks =
    "STARTMETADATA\r\n"
    "REVISEDDATA=FALSE\r\n"
    "OBJECTNUMBER=433\r\n"
    "OBJECTNAME=Eros\r\n"
    "ALLOWSHARING=TRUE\r\n"
    "MPCDESIG=1898 DQ\r\n"
    "CONTACTNAME=A. Smith\r\n"
    "CONTACTINFO=[a@example.org]\r\n"
    "OBSERVERS=J. Doe\r\n"
    "observers=A. Smith\r\n"
    "COMMENT=Clear sky, some wind\r\n"
    "COMMENT=Second comment = with an equals sign\r\n"
    "OBSLONGITUDE=-110.731000\r\n"
    "OBSLATITUDE=+32.41700\r\n"
    "FACILITY=Palmer Divide Station\r\n"
    "MPCCODE=U82\r\n"
    "SESSIONDATE=2024-03-01\r\n"
    "SESSIONTIME=03:15:00\r\n"
    "EXPJD=START\r\n"
    "EXPOSURE=120\r\n"
    "OBJECTRA=10:30.5\r\n"
    "OBJECTDEC=-05 15\r\n"
    "EPOCH=J2000.0\r\n"
    "PHASE=+12.35\r\n"
    "FILTER=C\r\n"
    "MAGBAND=V\r\n"
    "DIFFERMAGS=TRUE\r\n"
    "DIFFZEROMAG=-99\r\n"
    "STANDARD=INTERNAL\r\n"
    "LTCAPP=AVERAGE\r\n"
    "LTCTYPE=LIGHTTIME\r\n"
    "LTCDAYS=-0.010000\r\n"
    "REDUCEDMAGS=NONE\r\n"
    "DELIMITER=PIPE\r\n"
    "COMPNAME1=103012.12 -051500.1\r\n"
    "ENDMETADATA\r\n"
    "DATA=2460370.634722|+12.345|+0.012\r\n"
    "DATA=2460370.640000|+12.400|+0.015|1.234\r\n"
    "DATA=2460370.650000|+12.5\r\n"
    "ENDDATA\r\n"
    "STARTMETADATA\r\n"
    "OBJECTNUMBER=1\r\n"
    "SESSIONTIME=04:00:00\r\n"
    "SESSIONDATE=2024-03-02\r\n"
    "DELIMITER=SEMIC\r\n"
    "DIFFERMAGS=TRUE\r\n"
    "DIFFZEROMAG=10.5\r\n"
    "REDUCEDMAGS=AVERAGE\r\n"
    "UCORMAG=-2.5\r\n"
    "EXPJD=END\r\n"
    "EXPOSURE=60\r\n"
    "ENDMETADATA\r\n"
    "DATA=2460371.5;1.25;0.01\r\n"
    "ENDDATA\r\n";

// Covers reading alone, before any conversion: DATA values stay as written, and corrections such
// as DIFFZEROMAG stand only in the metadata.
TEST(AlcdefFileTest, ReadsTheStandardsKeywordsAndDataLines) {
  const AlcdefBlockList blocks = ReadAlcdefText(kTwoBlocks);
  ASSERT_EQ(blocks.size(), 2u);
  const AlcdefMetadata& m = blocks[0]->metadata;
  EXPECT_EQ(FieldText(m.objectNumber), "433");
  EXPECT_EQ(FieldText(m.mpcDesig), "1898 DQ");
  // The second line is "observers=" in the text, so keywords match in any case and are stored in
  // capitals. The keyword stays in the field because the writer puts these lines out again.
  EXPECT_EQ(FieldText(m.observers), "OBSERVERS=J. Doe\r\nOBSERVERS=A. Smith");
  EXPECT_EQ(FieldText(m.comment),
            "COMMENT=Clear sky, some wind\r\nCOMMENT=Second comment = with an equals sign");
  EXPECT_EQ(m.obsLongitude, -110.731);
  EXPECT_EQ(m.obsLatitude, 32.417);
  EXPECT_EQ(m.expJd, kAlcdefExpJdStart);
  EXPECT_EQ(m.exposure, 120);
  EXPECT_EQ(m.phase, 12.35);
  // Presence has its own flag because a phase of 0 is a valid angle and could not be told from an
  // absent one.
  EXPECT_EQ(m.phasePresent, 1);
  EXPECT_EQ(m.ltcApp, kAlcdefAverage);
  EXPECT_EQ(m.ltcType, kAlcdefLightTime);
  EXPECT_EQ(m.allowSharing, 1);
  EXPECT_NEAR(m.sessionJd, DateToJulianDate(2024, 3, 1, 3, 15, 0), 1e-9);
  ASSERT_EQ(blocks[0]->data.size(), 2u);  // the two-field line adds nothing
  EXPECT_EQ(blocks[0]->data[1].jd, 2460370.64);
  EXPECT_EQ(blocks[0]->data[1].error, 0.015);
  // Both orders of SESSIONDATE and SESSIONTIME give the same Julian Date.
  EXPECT_NEAR(blocks[1]->metadata.sessionJd, DateToJulianDate(2024, 3, 2, 4, 0, 0), 1e-9);
  ASSERT_EQ(blocks[1]->data.size(), 1u);
  EXPECT_EQ(blocks[1]->data[0].magnitude, 1.25);
}

TEST(AlcdefFileTest, ImportTurnsBlocksIntoMidExposureEntries) {
  const PhotoSetList sets = SetsFromAlcdefBlocks(ReadAlcdefText(kTwoBlocks));
  ASSERT_EQ(sets.size(), 2u);
  // The two blocks take opposite paths: the first has EXPJD START and a light-time correction, the
  // second EXPJD END and a zero point.
  const PhotoEntry& a = *sets[0]->entries[0];
  // START with 120 s: 60 s later; LTCAPP AVERAGE with LTCDAYS -0.01: jd 0.01 day after jdLtc.
  EXPECT_NEAR(a.jdLtc, 2460370.634722 + 60.0 / 86400, 1e-9);
  EXPECT_NEAR(a.jd - a.jdLtc, 0.01, 1e-9);
  EXPECT_EQ(a.hasJdLtc, 1);
  // The block has DIFFERMAGS=TRUE, so without the exception for -99 the magnitude would become
  // 12.345 - 99 = -86.655.
  EXPECT_EQ(a.magMeasured, 12.345);  // DIFFZEROMAG -99 is not added
  EXPECT_EQ(a.magError, 0.012);
  EXPECT_EQ(FieldText(a.bandText), "V");
  // Right ascension is hours and decimal minutes, 15 degrees to the hour: 10:30.5 gives 10.508333
  // h, or 157.625 degrees.
  EXPECT_NEAR(a.ra, (10 + 30.5 / 60) * 15, 1e-9);
  // The minus sign covers the minutes too: -05 15 is -5.25 degrees, not -4.75.
  EXPECT_NEAR(a.dec, -(5 + 15.0 / 60), 1e-9);
  EXPECT_EQ(a.hasPhase, 1);
  EXPECT_EQ(FieldText(sets[0]->metadata->mpcCode), "U82");
  const PhotoEntry& b = *sets[1]->entries[0];
  // 2460371.5 is midnight at the start of 2 March 2024. Half of the 60 s exposure comes off, so
  // the middle falls at 23:59:30 on 1 March, and the calendar checks below expect the earlier day.
  EXPECT_NEAR(b.jd, 2460371.5 - 30.0 / 86400, 1e-9);  // END
  // 1.25 + 10.5 = 11.75 is the reduced magnitude. Subtracting UCORMAG then gives the measured one:
  // 11.75 - (-2.5) = 14.25.
  EXPECT_DOUBLE_EQ(b.magReduced, 11.75);              // DIFFZEROMAG added
  EXPECT_DOUBLE_EQ(b.magMeasured, 14.25);             // UCORMAG taken out
  // The second block has no MPCCODE line; the import gives such a set the code 247.
  EXPECT_EQ(FieldText(sets[1]->metadata->mpcCode), "247");
  // The calendar call takes a pointer to whole seconds, so the fraction of midTime is dropped
  // first.
  std::int64_t whole = static_cast<std::int64_t>(b.midTime);
  EXPECT_EQ(TimeToCalendarUtc(&whole)->tm_hour, 23);
  EXPECT_EQ(FieldText(b.dateText), "2024-03-01 23:59:30.0Z");
}

// Import, export, import: the same times and magnitudes to the file's precision.
TEST(AlcdefFileTest, ARoundTripKeepsThePoints) {
  const PhotoSetList first = SetsFromAlcdefBlocks(ReadAlcdefText(kTwoBlocks));
  const std::string written = AlcdefFileText(first);
  const PhotoSetList second = SetsFromAlcdefBlocks(ReadAlcdefText(written));
  ASSERT_EQ(second.size(), first.size());
  for (std::size_t s = 0; s < first.size(); ++s) {
    ASSERT_EQ(second[s]->entries.size(), first[s]->entries.size());
    for (std::size_t i = 0; i < first[s]->entries.size(); ++i) {
      // Both tolerances are half a unit of the last digit a DATA line holds: six decimals for the
      // date, three for the magnitude.
      EXPECT_NEAR(second[s]->entries[i]->jd, first[s]->entries[i]->jd, 5e-7);
      EXPECT_NEAR(second[s]->entries[i]->magMeasured, first[s]->entries[i]->magMeasured, 5e-4);
    }
  }
  // The second export must equal the first character for character, metadata included. A
  // correction applied twice, or a header left describing the original times, would show up here.
  EXPECT_EQ(written, AlcdefFileText(second));
}

TEST(AlcdefFileTest, ExportLinesFollowTheWriterRules) {
  PhotoSet set(1);
  AlcdefMetadata& m = *set.metadata;
  SetFieldText(m.objectName, "2024 AB1");
  SetFieldText(m.observers, "OBSERVERS=J. Doe\r\nOBSERVERS=A. Smith");
  // The stored value 2 is kAlcdefExpJdEnd, expected below as EXPJD=END.
  m.expJd = 2;
  m.pablPresent = 1;
  // -3.25 is exact in binary and lies halfway between two one-decimal values. The expected text is
  // -3.2, so the tie goes to the even digit.
  m.pabl = -3.25;
  m.diffZeroMag = 5;  // not written while DIFFERMAGS is false
  PhotoEntry e;
  // The offsets are folded into the DATA line: 2460000.5 + 0.25 = 2460000.75 for the date, and
  // 12.0 + 0.5 from the entry - 1.0 from the set = 11.5 for the magnitude.
  e.jd = 2460000.5;
  e.timeOffset = 0.25;
  e.magMeasured = 12.0;
  e.magOffset = 0.5;
  e.magError = 0.05;
  set.magOffset = -1.0;
  set.Add(e);
  PhotoSetList sets;
  sets.push_back(std::make_unique<PhotoSet>(std::move(set)));
  sets.push_back(std::make_unique<PhotoSet>(2));
  sets.back()->metadata.reset();  // skipped entirely
  // MPCDESIG is expected although it was never set: the object name stands in for it.
  const std::string text = AlcdefFileText(sets);
  for (const char* line :
       {"STARTMETADATA\r\nREVISEDDATA=FALSE\r\nALLOWSHARING=FALSE\r\nSUBMITPDS=FALSE\r\n",
        "OBJECTNUMBER=0\r\nOBJECTNAME=2024 AB1\r\nMPCDESIG=2024 AB1\r\n",
        "SESSIONDATE=0-00-00\r\nSESSIONTIME=00:00:00\r\n",
        "OBSERVERS=J. Doe\r\nOBSERVERS=A. Smith\r\n",
        "OBSLONGITUDE=+0.000000\r\nOBSLATITUDE=+0.00000\r\nEXPOSURE=0\r\nEXPJD=END\r\n",
        "PABL=-3.2\r\n", "DIFFERMAGS=FALSE\r\nSTANDARD=NONE\r\nLTCAPP=NONE\r\nLTCTYPE=NONE\r\n",
        "REDUCEDMAGS=NONE\r\nDELIMITER=PIPE\r\nENDMETADATA\r\n",
        "DATA=2460000.750000|+11.500|+0.050\r\nENDDATA\r\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
  EXPECT_EQ(text.find("DIFFZEROMAG"), std::string::npos);
  // The search starts at position 1 to pass over the block at the very start; another hit would
  // mean that the set without metadata was written.
  EXPECT_EQ(text.find("STARTMETADATA", 1), std::string::npos);
}

// A keyword with a blank before "=", STARTMETADATA with trailing blanks, out-of-range dates
// and values, lines outside blocks, non-numeric and over-long DATA change nothing.
TEST(AlcdefFileTest, BadLinesAreIgnoredOneByOne) {
  // At 4094 characters a piece this line is read in 25 pieces. Only the first begins with
  // COMMENT=; the others are nothing but x and match no keyword.
  const std::string longLine = "COMMENT=" + std::string(100000, 'x') + "\r\n";
  const std::string text =
      "DATA=1|2|3\r\nOBJECTNAME=outside\r\nSTARTMETADATA  \r\n"
      "STARTMETADATA\r\n  OBJECTNAME=Eros\r\nOBSERVERS =J. Doe\r\n"
      "SESSIONDATE=0999-01-01\r\nSESSIONDATE=2024-13-02\r\n"
      "OBSLONGITUDE=200.5\r\nOBSLATITUDE=-95\r\nEXPJD=LATER\r\n" +
      longLine + "DATA=abc|12.0|0.01\r\nDATA=2460000.5|x|0.01\r\nDATA=" + std::string(1100, '1') +
      "|1|1\r\nDATA=2460000.5|12.0|0.01\r\n"
      "ENDDATA\r\nDATA=2460000.6|12.1|0.01\r\n";
  const AlcdefBlockList blocks = ReadAlcdefText(text);
  // STARTMETADATA with trailing blanks opens no block, so only the plain line after it counts.
  ASSERT_EQ(blocks.size(), 1u);
  const AlcdefMetadata& m = blocks[0]->metadata;
  // Blanks before a keyword are skipped, unlike a blank between keyword and "=". The name given
  // before the block is not carried into it.
  EXPECT_EQ(FieldText(m.objectName), "Eros");
  EXPECT_EQ(FieldText(m.observers), "");
  EXPECT_EQ(m.year, 2024);
  // The month arrives as written, so code that uses it cannot count on 1 to 12.
  EXPECT_EQ(m.month, 13);
  // 200.5 and -95 lie outside the ranges of longitude and latitude, so both fields keep the zero
  // of an empty record.
  EXPECT_EQ(m.obsLongitude, 0.0);
  EXPECT_EQ(m.obsLatitude, 0.0);
  // An unknown word leaves the field at 0, which is also the value for START.
  EXPECT_EQ(m.expJd, 0);
  EXPECT_LT(FieldText(m.comment).size(), sizeof m.comment);
  // ENDDATA does not close the block: later DATA lines still join it until another block starts.
  ASSERT_EQ(blocks[0]->data.size(), 2u);  // the good line, and the one after ENDDATA
  EXPECT_EQ(blocks[0]->data[1].jd, 2460000.6);
}

// Appended OBSERVERS and COMMENT lines stop at the field's room, never past it.
TEST(AlcdefFileTest, ObserversAndCommentsStayInsideTheirFields) {
  struct Case {
    const char* keyword;
    std::size_t width;
  } cases[] = {{"OBSERVERS", 1280}, {"COMMENT", 2304}};
  for (const Case& c : cases) {
    // Whole lines up to one character below the stop, then one more line of 255.
    const std::size_t stop = c.width == 1280 ? 1024 : 2048;
    const std::string key = std::string(c.keyword) + "=";
    std::string text = "STARTMETADATA\r\n";
    std::size_t held = 0;
    // For OBSERVERS each line is 10 + 250 = 260 characters, plus 2 for the CR LF between lines.
    // The held length goes 260, 522, 784 and ends there, since 784 + 262 = 1046 is past 1023.
    while (held + 2 + key.size() + 250 < stop - 1) {
      text += key + std::string(250, 'a') + "\r\n";
      held += (held ? 2 : 0) + key.size() + 250;
    }
    // Fills up to exactly stop - 1. For OBSERVERS that takes 1023 - 784 - 2 - 10 = 227 letters.
    text += key + std::string(stop - 1 - held - 2 - key.size(), 'b') + "\r\n";
    text += key + std::string(255, 'c') + "\r\n";
    const AlcdefBlockList blocks = ReadAlcdefText(text);
    const AlcdefMetadata& m = blocks[0]->metadata;
    const std::string_view field = c.width == 1280 ? FieldText(m.observers) : FieldText(m.comment);
    // The last line would bring OBSERVERS to 1023 + 2 + 265 = 1290 characters, so it is cut at
    // 1279, leaving one byte for the NUL.
    EXPECT_EQ(field.size(), c.width - 1) << c.keyword;
    // lastUpdate begins right where comment ends, so a letter written past the comment would land
    // here.
    EXPECT_EQ(m.lastUpdate[0], '\0');  // the next field is untouched
  }
}

struct ImportFixture : ::testing::Test {
  varnu::test::TempDir dir;
  std::string Write(const char* name, std::string_view text) {
    const std::string path = (dir.path() / name).string();
    // Written as raw bytes, so CR LF line ends and a byte-order mark reach the importer unchanged.
    varnu::test::WriteFileBytes(path, std::vector<unsigned char>(text.begin(), text.end()));
    return path;
  }
};

TEST_F(ImportFixture, ThreeBlocksReplaceTheSessionAndAnEmptyFileLeavesIt) {
  const std::string block =
      "STARTMETADATA\r\nOBJECTNUMBER=5\r\nENDMETADATA\r\nDATA=2460000.5|12|0.1\r\nENDDATA\r\n";
  // The third block has neither ENDMETADATA nor DATA, yet it still becomes a set, with no entries.
  const std::string three = Write("three.txt", block + block + "STARTMETADATA\r\nMPCCODE=H06\r\n");
  PhotometrySession session;
  session.sets.push_back(std::make_unique<PhotoSet>(1));
  EXPECT_EQ(ImportAlcdefFile(session, three, false), "");
  ASSERT_EQ(session.sets.size(), 3u);
  // Replacing the sets destroys the old ones, so current has to move to an imported set.
  EXPECT_EQ(session.current, session.sets[0].get());
  EXPECT_EQ(FieldText(session.sets[0]->metadata->mpcCode), "247");
  EXPECT_EQ(FieldText(session.sets[2]->metadata->mpcCode), "H06");
  EXPECT_EQ(session.sets[1]->entries.size(), 1u);

  const std::string none = Write("none.txt", "OBJECTNUMBER=5\r\nDATA=1|2|3\r\n");
  // Keyword and DATA lines without a STARTMETADATA make no block. The import reports this before
  // it touches the session, so the three sets remain.
  EXPECT_EQ(ImportAlcdefFile(session, none, true), kAlcdefNoBlocksText);
  EXPECT_EQ(session.sets.size(), 3u);
  EXPECT_EQ(ImportAlcdefFile(session, (dir.path() / "missing.txt").string(), true),
            kAlcdefOpenFailedText);
  EXPECT_EQ(ImportAlcdefFile(session, three, true), "");
  EXPECT_EQ(session.sets.size(), 6u);
}

// An export that fails names the file and the system's reason, and leaves the old file whole.
TEST_F(ImportFixture, AnExportGivesTheSystemsReasonWhenItFails) {
  const PhotoSetList sets = SetsFromAlcdefBlocks(ReadAlcdefText(kTwoBlocks));
  const std::string file = Write("eros.txt", "old");
  const std::string folder = (dir.path() / "taken.txt").string();
  // A folder already at the target path makes the write fail without any disk limit.
  std::filesystem::create_directory(folder);
  // The successful case must stay last: all cases check the same file, and the two before it
  // expect to find "old" there.
  const struct {
    const char* name;
    std::string path;
    bool fullDisk;
    std::optional<std::string> problem;
  } cases[] = {
      {"a full disk", file, true, "Could not write '" + file + "': File too large"},
      {"a folder in the file's place", folder, false,
       "Could not write '" + folder + "': Is a directory"},
      {"written", file, false, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<std::string> problem;
    {
      // The guard lives in this inner block only, so it covers the write and is gone before the
      // file is read back.
      std::optional<varnu::test::ScopedFullDisk> full;
      if (c.fullDisk) full.emplace();
      problem = WriteAlcdefFile(sets, c.path);
    }
    EXPECT_EQ(problem, c.problem);
    const std::vector<unsigned char> bytes = varnu::test::ReadFileBytes(file);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.problem ? "old" : AlcdefFileText(sets));
  }
}

// Every block names its object by number, name and designation, each from what the set has.
TEST(AlcdefFileTest, ObjectKeywordsFromWhatTheSetHas) {
  const struct {
    const char *number, *name, *desig, *lines;
  } cases[] = {
      {"433", "Eros", "1898 DQ", "OBJECTNUMBER=433\r\nOBJECTNAME=Eros\r\nMPCDESIG=1898 DQ\r\n"},
      {"", "", "2024 AB1", "OBJECTNUMBER=0\r\nOBJECTNAME=2024 AB1\r\nMPCDESIG=2024 AB1\r\n"},
      {"", "2024 AB1", "", "OBJECTNUMBER=0\r\nOBJECTNAME=2024 AB1\r\nMPCDESIG=2024 AB1\r\n"},
      {"433", "Eros", "", "OBJECTNUMBER=433\r\nOBJECTNAME=Eros\r\nMPCDESIG=433\r\n"},
      {"5", "", "", "OBJECTNUMBER=5\r\nOBJECTNAME=5\r\nMPCDESIG=5\r\n"},
      {"12345", "", "1995 QY2",
       "OBJECTNUMBER=12345\r\nOBJECTNAME=1995 QY2\r\nMPCDESIG=1995 QY2\r\n"},
  };
  for (const auto& c : cases) {
    PhotoSetList sets;
    sets.push_back(std::make_unique<PhotoSet>(1));
    AlcdefMetadata& m = *sets.back()->metadata;
    SetFieldText(m.objectNumber, c.number);
    SetFieldText(m.objectName, c.name);
    SetFieldText(m.mpcDesig, c.desig);
    const std::string text = AlcdefFileText(sets);
    // The three lines are sought as one string, so their order and adjacency are checked too.
    EXPECT_NE(text.find(c.lines), std::string::npos) << c.number << c.name << c.desig << "\n"
                                                     << text;
  }
}

// A file saved with a UTF-8 byte-order mark reads like one without; a whole-degree declination
// places the entries and comes back as the same degrees.
TEST_F(ImportFixture, AByteOrderMarkAndWholeDegreeDeclination) {
  const std::string block =
      "STARTMETADATA\r\nOBJECTNUMBER=5\r\nOBJECTRA=10:30.5\r\nOBJECTDEC=+31\r\nENDMETADATA\r\n"
      "DATA=2460000.5|12|0.1\r\nDATA=2460000.6|12.2|0.1\r\nENDDATA\r\n";
  PhotometrySession session;
  // Left in place, the mark would be part of the first line, STARTMETADATA would not match and no
  // block would be found.
  ASSERT_EQ(ImportAlcdefFile(session, Write("bom.txt", "\xEF\xBB\xBF" + block), false), "");
  ASSERT_EQ(session.sets.size(), 1u);
  PhotoSet& set = *session.sets[0];
  EXPECT_EQ(FieldText(set.metadata->objectNumber), "5");
  ASSERT_EQ(set.entries.size(), 2u);
  EXPECT_EQ(set.entries[0]->dec, 31.0);
  // Rebuilds the position text from the entries, which turns "+31" into the form with minutes.
  UpdateSetSession(set);
  EXPECT_EQ(FieldText(set.metadata->objectDec), "+31 00");
}

TEST(AlcdefFileTest, ObjectPositionTextsAndPaths) {
  EXPECT_NEAR(ParseObjectRaText("10:30.5"), 157.625, 1e-9);
  // Text that cannot be read gives 0, the same number as a real position of zero.
  EXPECT_EQ(ParseObjectRaText("10:3"), 0.0);
  EXPECT_NEAR(ParseObjectDecText("-05 15"), -5.25, 1e-9);
  EXPECT_NEAR(ParseObjectDecText("+00 30.0"), 0.5, 1e-9);
  // Degrees and minutes need a separator; four digits run together are not split.
  EXPECT_EQ(ParseObjectDecText("+0530"), 0.0);
  EXPECT_EQ(ParseObjectDecText("+31"), 31.0);  // whole degrees
  EXPECT_EQ(ParseObjectDecText("-7 "), -7.0);
  EXPECT_EQ(ParseObjectDecText("12"), 12.0);
  EXPECT_EQ(ParseObjectDecText("+"), 0.0);
  EXPECT_EQ(AlcdefExportPath("/tmp/eros"), "/tmp/eros.txt");
  // The extension is compared without regard to case and the name is kept as chosen.
  EXPECT_EQ(AlcdefExportPath("/tmp/eros.TXT"), "/tmp/eros.TXT");
}

TEST(AlcdefFileTest, AChangedPositionMovesEntriesOnlyWhenConfirmed) {
  PhotoSet set(1);
  SetFieldText(set.metadata->objectRa, "01:00.0");
  SetFieldText(set.metadata->objectDec, "+10 00");
  PhotoEntry e;
  e.ra = 15;
  set.Add(e);
  AlcdefMetadata source = *set.metadata;
  SetFieldText(source.objectRa, "02:00.0");
  int asked = 0;
  // The callback counts its calls and then answers No. The metadata still takes the new text; only
  // the entries stay where they were, at 15 degrees.
  ApplyMetadataToSet(set, source, false, [&] { return ++asked, false; });
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(FieldText(set.metadata->objectRa), "02:00.0");
  EXPECT_EQ(set.entries[0]->ra, 15.0);
  SetFieldText(source.objectRa, "03:00.0");
  ApplyMetadataToSet(set, source, false, [&] { return ++asked, true; });
  // 03:00.0 is 3 h x 15 = 45 degrees; the entry's text is renewed along with the number.
  EXPECT_NEAR(set.entries[0]->ra, 45.0, 1e-9);
  EXPECT_EQ(FieldText(set.entries[0]->raText), "03:00.0");
  SetFieldText(source.mpcCode, "H06");
  SetFieldText(source.objectName, "changed");
  // Calling an empty std::function throws, so this also shows that copying the site fields alone
  // asks nothing. The site code is taken over and the object name is not.
  ApplyMetadataToSet(set, source, true, nullptr);
  EXPECT_EQ(FieldText(set.metadata->mpcCode), "H06");
  EXPECT_EQ(FieldText(set.metadata->objectName), "");
}

}  // namespace
