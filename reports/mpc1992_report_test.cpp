/*
 * Exercises the 80-column report, the marked-record lines and the column checker used to judge
 * both. ReportSetup supplies inputs that pass the checks; a test changes the few fields it is
 * about, produces a text and compares header lines by prefix or observation lines by column. Every
 * text made through ReportSetup::Report also passes through the mpc80 checker, so a format error
 * shows up even in a test about something else. Most tests loop over a table of cases with a fresh
 * setup per case, and those that write files do so in a TempDir.
 */
#include "reports/mpc1992_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/printf_text.h"
#include "foundation/time_conversions.h"
#include "reports/reported_magnitude.h"
#include "tests/mpc80_checker.h"
#include "tests/obs_record_fixtures.h"
#include "tests/report_text.h"
#include "tests/test_support.h"

namespace {

using varnu::test::TempDir;

// Columns counted from 1.
std::string Cols(const std::string& line, std::size_t first, std::size_t last) {
  // Both ends are included, so columns 78 to 80 are substr(77, 3). substr throws when the line
  // ends before the first column, which is why callers assert the number of lines before they
  // index them.
  return line.substr(first - 1, last - first + 1);
}

std::vector<std::string> Lines(const std::string& text) {
  return varnu::test::CrLfLines(text);
}

// Comparing the whole returned vector proves two things at once: the line has the expected text,
// and there is no second line with that prefix.
std::vector<std::string> LinesWith(const std::string& text, std::string_view prefix) {
  std::vector<std::string> found;
  for (const std::string& line : Lines(text))
    if (line.starts_with(prefix)) found.push_back(line);
  return found;
}

// Observation lines are those of 80 columns.
std::vector<std::string> ObservationLines(const std::string& text) {
  // A malformed observation line of another width drops out here and shows up as a wrong count. A
  // header line of exactly 80 characters would be taken for an observation, so keep test header
  // texts off that length.
  std::vector<std::string> found;
  for (const std::string& line : Lines(text))
    if (line.size() == 80) found.push_back(line);
  return found;
}

std::string ReadFile(const std::filesystem::path& path) {
  // Binary mode keeps the CRLF pairs as written; text mode on Windows would turn them into bare
  // line feeds and the checker would refuse the text. A file that cannot be opened reads as an
  // empty string.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void ExpectValid(const std::string& text, bool withHeader) {
  const std::vector<std::string> problems = mpc80::CheckReport(text, withHeader);
  // The streamed message is evaluated only when the expectation fails, so front() is not called on
  // an empty vector.
  EXPECT_TRUE(problems.empty()) << problems.front() << "\n" << text;
}

Observatory Site(int status = kObsStatusHaveCode) {
  Observatory site;
  // Each kind of status gets its own code, which lets a test tell from columns 78-80 which station
  // a line was written for. Statuses 1 and 2 both get XXX.
  site.mpcCode = status == kObsStatusHaveCode ? "K26" : status == kObsStatusRoving ? "247" : "XXX";
  site.name = "Hill Top";
  site.status = status;
  return site;
}

// 10h 02m 00.30s, -12 15 15.0; exposures from 03:00 and 03:10 UTC of 2024-01-14, 60 s each.
ObsRecord Record(std::string_view permID, std::string_view provID, std::string_view trkSub) {
  return varnu::test::SampleObsRecord(permID, provID, trkSub);
}

// The inputs hold a pointer to the site member of the same object. Assigning a new Site to that
// member keeps the pointer good, but a copy of the whole struct would still point into the
// original.
struct ReportSetup {
  Observatory site = Site();
  MpcReportInputs inputs;
  MpcReportRequest request;
  ReportSetup() {
    inputs.observatory = &site;
    SetDefaultReportPersons(inputs.persons);
    inputs.catalogSettingsValid = true;
    inputs.settingsCatalogName = "UCAC4";
    request.now = {};
    // A fixed time makes the ACK line predictable: year 126 is 2026 and month 2 is March.
    request.now.tm_year = 126;
    request.now.tm_mon = 2;
    request.now.tm_mday = 5;
    request.now.tm_hour = 7;
    request.now.tm_min = 8;
    request.now.tm_sec = 9;
  }
  // The list is taken by value because formatting sorts it in place; the caller's records keep
  // their order.
  std::string Report(ObsRecordList list) {
    // This resets the pointer on every call, so a test that needs a null observatory has to call
    // the writers directly.
    inputs.observatory = &site;
    const std::string text = FormatMpc1992Report(list, inputs, request);
    ExpectValid(text, true);
    return text;
  }
};

// One record for each source of a designation: permID, provID and trkSub. Only the first is
// matched to a known object.
ObsRecordList KnownAndUnknown() {
  ObsRecordList list = {Record("433", "", ""), Record("", "2021 AB12", ""),
                        Record("", "", "ABC1234")};
  list[0].known = 1;
  return list;
}

TEST(Mpc1992ReportTest, KindsCountAndWriteOnlyTheirRecords) {
  struct Case {
    int kind;
    bool anyKnown;
    int count;
    std::vector<std::string> designations;
  };
  // The last case asks for known objects in a list without any: NUM 0 and no observation lines,
  // yet the header and the end line must still be there.
  const Case cases[] = {
      {kMpcReportAll, true, 3, {"00433       ", "     K21A12B", "     ABC1234"}},
      {kMpcReportKnown, true, 1, {"00433       "}},
      {kMpcReportUnknown, true, 2, {"     K21A12B", "     ABC1234"}},
      {kMpcReportKnown, false, 0, {}},
  };
  for (const Case& c : cases) {
    ReportSetup setup;
    setup.request.kind = c.kind;
    ObsRecordList list = KnownAndUnknown();
    if (!c.anyKnown) list[0].known = 0;
    const std::string text = setup.Report(list);
    // The count is made by the header and the lines by a separate loop, so both are compared with
    // the case to keep the two filters in step.
    EXPECT_EQ(LinesWith(text, "NUM "), std::vector<std::string>{"NUM " + std::to_string(c.count)});
    std::vector<std::string> designations;
    for (const std::string& line : ObservationLines(text))
      designations.push_back(Cols(line, 1, 12));
    EXPECT_EQ(designations, c.designations) << c.kind;
    EXPECT_TRUE(text.ends_with("\r\n----- end -----\r\n"));
  }
}

TEST(Mpc1992ReportTest, HeaderOfASiteWithACode) {
  ReportSetup setup;
  SetFieldText(setup.inputs.persons.submitter, "A. Sub");
  SetFieldText(setup.inputs.persons.observers, "B. Obs, C. Obs");
  SetFieldText(setup.inputs.persons.measurers, "D. Mea");
  SetFieldText(setup.inputs.persons.ac2Emails, "a@example.org");
  // The design text has its own aperture and focal ratio, yet the expected TEL line shows 0.36-m
  // f/2.2. Those figures must come from the site's separate fields, and the ones typed into the
  // design must not appear.
  setup.site.telescopeDesign = "0.40-m f/5.0 reflector";
  const std::string text = setup.Report({Record("433", "", "")});
  const std::vector<std::string> lines = Lines(text);
  // Nine lines are the full header of a site with a code: no COM lines, and both optional lines,
  // NET and AC2, present. NET names the record's catalog, not the UCAC4 of the settings.
  const std::vector<std::string> header(lines.begin(), lines.begin() + 9);
  EXPECT_EQ(header,
            (std::vector<std::string>{"COD K26", "CON A. Sub", "OBS B. Obs, C. Obs", "MEA D. Mea",
                                      "TEL 0.36-m f/2.2 reflector + CCD", "NUM 1",
                                      "ACK MPCReport file updated 2026.03.05 07:08:09",
                                      "NET Gaia EDR3", "AC2 a@example.org"}));
}

TEST(Mpc1992ReportTest, TelescopeAndDetector) {
  struct Case {
    double aperture;
    std::string focalRatio;
    int cameraType;
    std::string line;
  };
  // The aperture and focal ratio appear together or not at all: a zero aperture or an empty ratio
  // leaves just the design.
  const Case cases[] = {
      {0.36, "f/2.2", kCameraTypeCcd, "TEL 0.36-m f/2.2 reflector + CCD"},
      {0.0, "f/2.2", kCameraTypeCmos, "TEL reflector + CMO"},
      {0.36, "", kCameraTypeCcd, "TEL reflector + CCD"},
  };
  for (const Case& c : cases) {
    ReportSetup setup;
    setup.site.aperture = c.aperture;
    setup.site.focalRatio = c.focalRatio;
    setup.site.timing.cameraType = c.cameraType;
    const std::string text = setup.Report({Record("433", "", "")});
    EXPECT_EQ(LinesWith(text, "TEL "), std::vector<std::string>{c.line});
    // Index 14 is column 15. The camera type sets both this letter and the end of the TEL line, so
    // they are checked together.
    EXPECT_EQ(ObservationLines(text).at(0)[14], c.cameraType == kCameraTypeCcd ? 'C' : 'B');
  }
}

// NET comes from the first record before sorting; an empty list names the settings' catalog.
TEST(Mpc1992ReportTest, NetCatalog) {
  struct Case {
    std::vector<std::int16_t> catalogs;
    std::vector<std::string> lines;  // none for an unknown catalog
  };
  // Codes 100 to 105 are the ones with a name. 99 lies just below them and must leave NET out
  // instead of reading before the first catalog.
  const Case cases[] = {
      {{}, {"NET UCAC4"}},
      {{100, 104}, {"NET CMC15"}},
      {{103}, {"NET Gaia DR2"}},
      {{105}, {"NET ATLAS2"}},
      {{99}, {}},
  };
  for (const Case& c : cases) {
    ReportSetup setup;
    // Reversing makes the order of steps visible: for codes 100 and 104, a header built after
    // sorting would name the catalog of 104 instead of CMC15.
    setup.request.sort = [](ObsRecordList& list) { std::reverse(list.begin(), list.end()); };
    ObsRecordList list;
    for (std::int16_t code : c.catalogs) {
      list.push_back(Record("433", "", ""));
      list.back().catalog = code;
    }
    EXPECT_EQ(LinesWith(setup.Report(list), "NET "), c.lines);
  }
}

TEST(Mpc1992ReportTest, SortedBeforeTheObservationLines) {
  ReportSetup setup;
  // Reversing is enough to show that the callback ran before the lines were written; the real
  // grouping order is not tested here.
  setup.request.sort = [](ObsRecordList& list) { std::reverse(list.begin(), list.end()); };
  const std::vector<std::string> lines = ObservationLines(setup.Report(KnownAndUnknown()));
  // Stops the test here when the count is wrong, since the indexes below would otherwise reach
  // past the end.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(Cols(lines[0], 1, 12), "     ABC1234");
  EXPECT_EQ(Cols(lines[2], 1, 12), "00433       ");
}

TEST(Mpc1992ReportTest, ObserverFromTheImageSet) {
  struct Case {
    bool override;
    std::optional<std::string> imageSet;
    std::string line;
  };
  // The image set's observer needs both the switch and a name. With the switch on but no name, the
  // typed observer is the fallback.
  const Case cases[] = {
      {true, "F. Fits", "OBS F. Fits"},
      {true, std::nullopt, "OBS B. Obs"},
      {false, "F. Fits", "OBS B. Obs"},
  };
  for (const Case& c : cases) {
    ReportSetup setup;
    SetFieldText(setup.inputs.persons.observers, "B. Obs");
    setup.inputs.persons.observerFromFitsHeader = c.override;
    setup.inputs.imageSetObserver = c.imageSet;
    // An empty list is enough, because the header is written in full even without records.
    EXPECT_EQ(LinesWith(setup.Report({}), "OBS "), std::vector<std::string>{c.line});
  }
}

// The header is plain ASCII whoever typed what; the checker refuses any other byte.
TEST(Mpc1992ReportTest, HeaderTextsAreTransliteratedToAscii) {
  using Set = void (*)(ReportPersons&, const std::string&);
  // Lambdas without captures convert to plain function pointers, so each case can carry the setter
  // of the field it tests.
  const Set observers = [](ReportPersons& p, const std::string& t) {
    SetFieldText(p.observers, t);
  };
  const Set measurers = [](ReportPersons& p, const std::string& t) {
    SetFieldText(p.measurers, t);
  };
  const Set submitter = [](ReportPersons& p, const std::string& t) {
    SetFieldText(p.submitter, t);
  };
  const Set ac2 = [](ReportPersons& p, const std::string& t) { SetFieldText(p.ac2Emails, t); };
  struct Case {
    Set set;
    std::string typed;
    std::string line;
  };
  // Some literals are split after a hex escape because the escape takes in every hex digit that
  // follows: an 'e' or 'B' right after it would become part of the byte.
  const Case cases[] = {
      {observers,
       "Jos\xC3\xA9 M\xC3\xBCller, Zo\xC3\xAB N\xC3\xBA\xC3\xB1"
       "ez",
       "OBS Jose Muller, Zoe Nunez"},
      {measurers, "\xC5\x81. Wa\xC5\x82\xC4\x99sa", "MEA L. Walesa"},
      {submitter,
       "G. O\xE2\x80\x99"
       "Brien",
       "CON G. O'Brien"},
      {ac2, "b\xC3\xB8rge@example.org", "AC2 borge@example.org"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ReportSetup setup;
    c.set(setup.inputs.persons, c.typed);
    // The first four characters of the expected line, such as "OBS ", serve as the prefix, so a
    // case need not name its key separately.
    EXPECT_EQ(LinesWith(setup.Report({Record("433", "", "")}), c.line.substr(0, 4)),
              std::vector<std::string>{c.line});
  }

  // The second half covers texts that do not come from the typed person fields: the observatory
  // name, the telescope design and the observer of the image set.
  ReportSetup setup;
  // The ObsName line is written only while the site applies for a code; with the default site the
  // name would not reach the header at all.
  setup.site = Site(kObsStatusApplying);
  setup.site.name = "Observatoire du Ch\xC3\xA2teau \xE2\x80\x9CLa Tour\xE2\x80\x9D";
  setup.site.telescopeDesign =
      "Ritchey\xE2\x80\x93"
      "Chr\xC3\xA9tien";
  setup.inputs.persons.observerFromFitsHeader = 1;
  setup.inputs.imageSetObserver = "\xC3\x85. \xC3\x85ngstr\xC3\xB6m";
  const std::string text = setup.Report({Record("433", "", "")});
  EXPECT_EQ(LinesWith(text, "COM ObsName="),
            std::vector<std::string>{"COM ObsName=Observatoire du Chateau \"La Tour\""});
  EXPECT_EQ(LinesWith(text, "TEL "),
            std::vector<std::string>{"TEL 0.36-m f/2.2 Ritchey-Chretien + CCD"});
  EXPECT_EQ(LinesWith(text, "OBS "), std::vector<std::string>{"OBS A. Angstrom"});
}

std::string PersonLines(std::string_view names) {
  std::string out;
  WriteMpcPersonLines(out, "OBS", names);
  return out;
}

TEST(Mpc1992ReportTest, TwentyObserversSpreadOverLinesOfAtMost72Characters) {
  std::vector<std::string> names;
  std::string typed;
  for (int i = 0; i < 20; ++i) {
    // Each name has ten characters, so six fit on a line: with separators they take 10 + 5 * 12 =
    // 70, and a seventh would make 80. Twenty names therefore fill four lines of 6, 6, 6 and 2.
    names.push_back(PrintfText("N. Name%03i", i));
    // The names are joined by a comma without a blank, so the blank after each comma in the output
    // must come from the writer.
    typed += (i ? "," : "") + names.back();
  }
  const std::string out = PersonLines(typed);
  std::vector<std::string> written;
  for (const std::string& line : Lines(out)) {
    ASSERT_TRUE(line.starts_with("OBS ")) << line;
    std::string text = line.substr(4);
    std::size_t nameChars = 0;
    // Walks the names between separators. For the last name find returns npos, min turns that into
    // the text length, and the next start lies two past it, which ends the loop.
    for (std::size_t start = 0, end; start <= text.size(); start = end + 2) {
      end = std::min(text.find(", ", start), text.size());
      written.push_back(text.substr(start, end - start));
      nameChars += end - start;
    }
    EXPECT_LE(nameChars, 72u) << line;
    EXPECT_LE(line.size(), 80u);
  }
  EXPECT_GT(Lines(out).size(), 2u);
  // Comparing the full sequence shows that no name was lost, doubled, split or moved at a line
  // break.
  EXPECT_EQ(written, names);
}

// The fill constructor of std::string repeats a single char only, while an accented letter takes
// two bytes in UTF-8.
std::string ManyTimes(std::string_view text, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += text;
  return out;
}

TEST(Mpc1992ReportTest, PersonLineSplitting) {
  const std::string sixty(60, 'a');
  struct Case {
    std::string names;
    std::string out;
  };
  // The limit is probed from both sides: 60 + 12 = 72 stays on one line and 60 + 13 = 73 breaks. A
  // single name of 90 is not cut. In the last case the twelve letters are 24 bytes as typed, so
  // counting before transliteration would give 84 and a wrong break.
  const Case cases[] = {
      {"", ""},
      {",,  ,", ""},
      {", A. B", "OBS A. B\r\n"},
      {"  A. B,C. D\r\nE. F", "OBS A. B, C. D\r\n"},
      {"A. B \nC. D", "OBS A. B \r\n"},
      // the separators do not count against the 72
      {sixty + "," + std::string(12, 'b'), "OBS " + sixty + ", " + std::string(12, 'b') + "\r\n"},
      {sixty + "," + std::string(13, 'b'),
       "OBS " + sixty + "\r\nOBS " + std::string(13, 'b') + "\r\n"},
      {std::string(90, 'c') + ",D", "OBS " + std::string(90, 'c') + "\r\nOBS D\r\n"},
      // letters count as written: twelve accented letters are twelve columns
      {sixty + "," + ManyTimes("\xC3\xA9", 12),
       "OBS " + sixty + ", " + std::string(12, 'e') + "\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(PersonLines(c.names), c.out) << c.names;
}

TEST(Mpc1992ReportTest, StationModes) {
  struct Case {
    int status;
    int comLines;
    char type;
  };
  // Statuses 1 and 2 must behave alike: three COM lines and the camera's own letter. A roving site
  // has no COM lines and gives its position in a second line for each record.
  const Case cases[] = {
      {kObsStatusHaveCode, 0, 'C'},
      {kObsStatusApplying, 3, 'C'},
      {2, 3, 'C'},
      {kObsStatusRoving, 0, 'V'},
  };
  for (const Case& c : cases) {
    ReportSetup setup;
    setup.site = Site(c.status);
    const std::string text = setup.Report({Record("433", "", "")});
    const std::vector<std::string> com = LinesWith(text, "COM ");
    ASSERT_EQ(com.size(), static_cast<std::size_t>(c.comLines)) << c.status;
    if (c.comLines) {
      EXPECT_EQ(com[0], "COM " + setup.site.FormatLocationComment());
      EXPECT_EQ(com[1], "COM ObsAddr=<PUT MAILING ADDRESS HERE>");
      EXPECT_EQ(com[2], "COM ObsName=Hill Top");
    }
    const std::vector<std::string> lines = ObservationLines(text);
    ASSERT_EQ(lines.size(), c.type == 'V' ? 2u : 1u);
    EXPECT_EQ(lines[0][14], c.type);
    // The whole report prints the site's own code, XXX while applying; only the marked lines
    // replace it with 247.
    EXPECT_EQ(Cols(lines[0], 78, 80), setup.site.mpcCode);
  }
}

TEST(Mpc1992ReportTest, RovingSecondLine) {
  struct Case {
    double longitude, latitude, height;
    int west, south;
    std::string longitudeText, latitudeText, altitudeText;
  };
  // 100 degrees west turns into 360 - 100 = 260 east, while 12.5 east stays as it is. The southern
  // latitude is stored positive and gets its minus from the flag. The height loses its decimals
  // without rounding: 1000.7 gives 1000.
  const Case cases[] = {
      {100.0, 40.0, 1000.7, 1, 0, "260.0000", "+40.0000", " 1000"},
      {12.5, 33.25, 15.0, 0, 1, " 12.5000", "-33.2500", "   15"},
  };
  for (const Case& c : cases) {
    ReportSetup setup;
    setup.site = Site(kObsStatusRoving);
    setup.site.longitude = c.longitude;
    setup.site.latitude = c.latitude;
    setup.site.height = c.height;
    setup.site.lonHemisphere = c.west;
    setup.site.latHemisphere = c.south;
    const std::vector<std::string> lines = ObservationLines(setup.Report({Record("433", "", "")}));
    ASSERT_EQ(lines.size(), 2u);
    const std::string& second = lines[1];
    EXPECT_EQ(Cols(second, 1, 12), "00433       ");
    // The second line carries a small 'v' where the first has a capital, and it repeats the
    // designation and the date of the first.
    EXPECT_EQ(second[14], 'v');
    EXPECT_EQ(Cols(second, 16, 32), Cols(lines[0], 16, 32));
    EXPECT_EQ(Cols(second, 35, 42), c.longitudeText);
    EXPECT_EQ(Cols(second, 46, 53), c.latitudeText);
    EXPECT_EQ(Cols(second, 57, 61), c.altitudeText);
    EXPECT_EQ(Cols(second, 78, 80), "247");
  }
}

// Mid-exposure 03:05:30 UTC is day 14.1288194.
TEST(Mpc1992ReportTest, DatePositionAndMagnitudeColumns) {
  struct Case {
    int timePrecision, positionPrecision, magnitudePrecision;
    std::string date, ra, dec, magnitude;
  };
  // The span runs from 03:00 to the end of the last exposure at 03:11, so its middle is 03:05:30,
  // or 11130 of 86400 seconds = 0.12882 of the day. Time precision 0 prints five decimals and a
  // blank; 1 and 2 both print six.
  const Case cases[] = {
      {0, 0, 0, "2024 01 14.12882 ", "10 02 00.30 ", "-12 15 15.0 ", "17.3 V"},
      {1, 0, 1, "2024 01 14.128819", "10 02 00.30 ", "-12 15 15.0 ", "17.35V"},
      {2, 1, 0, "2024 01 14.128819", "10 02 00.300", "-12 15 15.00", "17.3 V"},
  };
  for (const Case& c : cases) {
    ReportSetup setup;
    setup.site.timing.timestampPrecision = c.timePrecision;
    setup.site.timing.positionPrecision = c.positionPrecision;
    setup.site.timing.magnitudePrecision = c.magnitudePrecision;
    const std::vector<std::string> lines = ObservationLines(setup.Report({Record("433", "", "")}));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(Cols(lines[0], 16, 32), c.date);
    EXPECT_EQ(Cols(lines[0], 33, 44), c.ra);
    EXPECT_EQ(Cols(lines[0], 45, 56), c.dec);
    EXPECT_EQ(Cols(lines[0], 66, 71), c.magnitude);
    EXPECT_EQ(Cols(lines[0], 78, 80), "K26");
  }
  ReportSetup setup;
  setup.site.timing.positionPrecision = 1;
  ObsRecord record = Record("433", "", "");
  // This lies 0.0000001 degree below a full circle, about 0.00002 s of right ascension, so
  // rounding to three decimals carries through seconds and minutes. The result must wrap to 00
  // hours and not print 24. The zero declination must get a plus sign.
  record.ra = 359.9999999;
  record.dec = 0.0;
  const std::vector<std::string> lines = ObservationLines(setup.Report({record}));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(Cols(lines[0], 33, 56), "00 00 00.000+00 00 00.00");

  // Stored texts of the wrong length keep the columns.
  setup.site.timing.positionPrecision = 0;
  // One text is too short and one too long: the first is padded to 12 columns, the second is cut
  // to 11 characters and a blank.
  SetFieldText(record.raText, "1 2 3");
  SetFieldText(record.decText, "+01 02 03.45678");
  std::string out;
  WriteObsRecordMpc1992Line(out, record, nullptr, "K26", kObsStatusHaveCode, setup.site,
                            setup.inputs.persons, false);
  // 80 columns and the CRLF.
  EXPECT_EQ(out.size(), 82u);
  EXPECT_EQ(Cols(out, 33, 56), "1 2 3       +01 02 03.4 ");
}

TEST(Mpc1992ReportTest, DesignationColumnsAndStack) {
  struct Case {
    std::string permID, provID, trkSub;
    bool trkSubOnly;
    int lastIndex;
    std::string columns1To14;
  };
  // The permID wins over the provID, and trkSubOnly overrides both. The fragment of 73P-B ends up
  // as a small letter in column 12. A last index of 9 gives the 'K' in column 14, and 0, equal to
  // the first index, gives a blank. The two overlong designations must end at column 12.
  const Case cases[] = {
      {"134340", "2021 AB12", "", false, 9, "D4340        K"},
      {"", "ABCDEFGHIJKL", "", false, 0, "   ABCDEFGHI  "},
      {"73P-B", "", "", false, 0, "0073P      b  "},
      {"433", "2021 AB12", "ABC1234", true, 9, "     ABC1234 K"},
      {"", "", "ABCD-EFGHIJKLM", false, 0, "ABCD-EFGHIJK  "},
  };
  for (const Case& c : cases) {
    ReportSetup setup;
    // Formatting alone does not refuse a long trkSub, since that check belongs to the file and
    // marked-record writers. This is how the cut of the 14-character one can be seen here.
    setup.request.trkSubOnly = c.trkSubOnly;
    ObsRecord record = Record(c.permID, c.provID, c.trkSub);
    record.lastIndex = c.lastIndex;
    const std::vector<std::string> lines = ObservationLines(setup.Report({record}));
    ASSERT_EQ(lines.size(), 1u) << c.trkSub;
    EXPECT_EQ(Cols(lines[0], 1, 14), c.columns1To14);
  }
}

TEST(Mpc1992ReportTest, WithheldMagnitudes) {
  struct Case {
    std::uint16_t flags;
    double flux, magDifference;
    bool fluxRule, medianRule;
    bool withheld;
  };
  // The withheld flag works with both rules off. The flux and median rules apply to automatic
  // records only, and only when switched on: flux 10 or a difference of 2.0 withholds, while 1000
  // and 1.0 pass. The last case fails both limits but is not automatic, so its magnitude stays.
  const Case cases[] = {
      {0, 1000.0, 0.0, true, true, false},
      {kObsMagnitudeWithheld, 1000.0, 0.0, false, false, true},
      {kObsAutomatic, 10.0, 0.0, true, false, true},
      {kObsAutomatic, 10.0, 0.0, false, false, false},
      {kObsAutomatic, 1000.0, 2.0, false, true, true},
      {kObsAutomatic, 1000.0, 1.0, true, true, false},
      {0, 10.0, 2.0, true, true, false},
  };
  for (const Case& c : cases) {
    ReportSetup setup;
    setup.inputs.persons.omitBelowFlux = c.fluxRule;
    setup.inputs.persons.omitFarFromMedian = c.medianRule;
    ObsRecord record = Record("433", "", "");
    record.flags = c.flags;
    record.flux = c.flux;
    record.magDifference = c.magDifference;
    const std::vector<std::string> lines = ObservationLines(setup.Report({record}));
    ASSERT_EQ(lines.size(), 1u);
    // The band in column 71 must go together with the magnitude, hence six blanks.
    EXPECT_EQ(Cols(lines[0], 66, 71), c.withheld ? "      " : "17.3 V")
        << c.flags << " " << c.flux << " " << c.magDifference;
    // The single-record writer decides about the magnitude in its own call, so it is checked
    // against the whole report for the same record.
    std::string out;
    WriteObsRecordMpc1992Line(out, record, nullptr, "K26", kObsStatusHaveCode, setup.site,
                              setup.inputs.persons, false);
    EXPECT_EQ(Cols(out, 66, 71), Cols(lines[0], 66, 71));
  }
}

TEST(Mpc1992ReportTest, FailuresOfTheWholeReport) {
  TempDir dir;
  struct Case {
    bool catalogValid, observatory;
    std::filesystem::path path;
    std::string text, caption;
  };
  // The third path lies in a directory that does not exist, which makes opening fail. Its message
  // gives the fixed report name, whatever path was passed in.
  const Case cases[] = {
      {false, true, dir.path() / "a.txt",
       "Star catalog settings need to be updated\r\nPlease go to Settings->Star Catalog", ""},
      {true, false, dir.path() / "b.txt",
       "Please specify Observatory information\r\nSettings->Observatory", "Error"},
      {true, true, dir.path() / "missing" / "c.txt",
       "Could not open 'observations_mpc1992.txt' for writing", "Error"},
  };
  for (const Case& c : cases) {
    ReportSetup setup;
    setup.inputs.catalogSettingsValid = c.catalogValid;
    // The writer is called directly below because ReportSetup::Report would put the pointer back.
    if (!c.observatory) setup.inputs.observatory = nullptr;
    ObsRecordList list = KnownAndUnknown();
    const std::optional<ReportFailure> failure =
        WriteMpc1992Report(list, setup.inputs, setup.request, c.path.string());
    ASSERT_TRUE(failure.has_value()) << c.text;
    EXPECT_EQ(failure->text, c.text);
    EXPECT_EQ(failure->caption, c.caption);
    EXPECT_FALSE(std::filesystem::exists(c.path));
  }
}

// Columns 6-12 hold a trkSub of at most 7 characters: a longer one refuses the report and
// the marked lines, naming it; nothing is written.
TEST(Mpc1992ReportTest, TrkSubLongerThanSevenIsRefused) {
  TempDir dir;
  struct Case {
    const char* permID;
    const char* trkSub;
    bool trkSubOnly;
    bool refused;
  };
  // Seven characters pass and eight are refused, but only when the trkSub is what gets printed:
  // with permID 433 the long one is harmless until trkSubOnly is set.
  const Case cases[] = {
      {"", "ABC1234", false, false},
      {"", "ABCD1234", false, true},
      {"433", "ABCD1234", false, false},
      {"433", "ABCD1234", true, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.permID) + "/" + c.trkSub);
    ReportSetup setup;
    setup.request.trkSubOnly = c.trkSubOnly;
    ObsRecordList list = {Record(c.permID, "", c.trkSub)};
    // Each case has its own file name, so a file left by an earlier case cannot satisfy or spoil
    // the exists check.
    const std::filesystem::path path = dir.path() / (std::to_string(++n) + ".txt");
    const auto failure = WriteMpc1992Report(list, setup.inputs, setup.request, path.string());
    ASSERT_EQ(failure.has_value(), c.refused);
    EXPECT_EQ(std::filesystem::exists(path), !c.refused);
    if (c.refused) {
      EXPECT_NE(failure->text.find("'ABCD1234' has 8 characters"), std::string::npos);
      EXPECT_NE(failure->text.find("at most 7"), std::string::npos);
      EXPECT_EQ(failure->caption, "Error");
    } else {
      ExpectValid(ReadFile(path), true);
    }
    // The marked-record writer has no trkSubOnly option, so those cases have nothing to compare.
    if (c.trkSubOnly) continue;
    list.front().mark = 1;
    // The old text would fail the line check below if the writer did not empty the buffer first.
    std::string buffer = "old";
    const MarkedObsResult marked =
        WriteSelectedObsMpc1992(std::nullopt, &buffer, list, kMpcReportAll, setup.inputs);
    EXPECT_EQ(marked.written, !c.refused);
    EXPECT_EQ(marked.failure.has_value(), c.refused);
    if (!c.refused) ExpectValid(buffer, false);
  }
}

// A magnitude outside -5 to 35 is left out and the line stays 80 columns wide.
TEST(Mpc1992ReportTest, MagnitudesOutOfRangeAreLeftOut) {
  const struct {
    double mag;
    int precision;
    const char* columns;  // 66-71
  } cases[] = {
      {17.346, 0, "17.3 V"}, {35.0, 1, "35.00V"},  {-5.0, 0, "-5.0 V"},  {35.01, 1, "      "},
      {-5.01, 1, "      "},  {100.5, 1, "      "}, {-10.2, 0, "      "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mag);
    ReportSetup setup;
    setup.site.timing.magnitudePrecision = c.precision;
    ObsRecord record = Record("433", "", "");
    record.mag = c.mag;
    const std::vector<std::string> lines = ObservationLines(setup.Report({record}));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(Cols(lines[0], 66, 71), c.columns);
    // The list of magnitudes left out must agree with the report: one entry when the columns are
    // blank, none when they are filled.
    EXPECT_EQ(MagnitudesLeftOut({record}, setup.inputs.persons).size(),
              std::string_view(c.columns).starts_with(' ') ? 1u : 0u);
  }
}

TEST(Mpc1992ReportTest, WholeReportFile) {
  TempDir dir;
  ReportSetup setup;
  ObsRecordList list = KnownAndUnknown();
  const std::filesystem::path path = dir.path() / std::string(kMpcReportFileName);
  // No value means success here, so the optional has to be empty.
  EXPECT_FALSE(WriteMpc1992Report(list, setup.inputs, setup.request, path.string()).has_value());
  // Read back from disk, so the check covers the bytes in the file, line ends included.
  const std::string text = ReadFile(path);
  ExpectValid(text, true);
  EXPECT_EQ(ObservationLines(text).size(), 3u);
}

// The checker itself: a well-formed line passes, each broken field is caught.
TEST(Mpc80CheckerTest, CatchesBrokenColumns) {
  const std::string good =
      "     K21A12B  C2024 01 14.12882 10 02 00.30 -12 15 15.0          17.3 V      K26";
  ASSERT_EQ(good.size(), 80u);
  EXPECT_TRUE(mpc80::CheckObservationLine(good).empty());
  struct Case {
    std::size_t column;
    std::string text;
  };
  // Each text overwrites the good line from the given column on. Among the cases are month 13, day
  // 32, hour 24, minute 60, second 60 and 91 degrees, each just past its range, as well as
  // characters in columns that must stay blank.
  const Case broken[] = {
      {1, "            "}, {13, "x"},  {15, "v"}, {21, "13"}, {24, "32"}, {26, ","},
      {33, "24"},          {36, "60"}, {45, " "}, {46, "91"}, {57, "1"},  {66, "ab"},
      {71, "V"},           {72, "x"},  {78, "-"}, {39, "6"},
  };
  for (const Case& c : broken) {
    std::string line = good;
    line.replace(c.column - 1, c.text.size(), c.text);
    // The band letter is already 'V', so replacing it changes nothing; blanking columns 66-70
    // makes the actual error, a band without a magnitude.
    if (c.column == 71) line.replace(65, 5, "     ");
    EXPECT_FALSE(mpc80::CheckObservationLine(line).empty()) << c.column << " " << line;
  }
  // One character too many and one too few must both fail, although every field of the longer line
  // is still in place.
  EXPECT_FALSE(mpc80::CheckObservationLine(good + " ").empty());
  EXPECT_FALSE(mpc80::CheckObservationLine(good.substr(1)).empty());

  const std::string report = "COD K26\r\nOBS A. B\r\n" + good + "\r\n----- end -----\r\n";
  EXPECT_TRUE(mpc80::CheckReport(report, true).empty());
  // In order: no COD line, no end line, a bare line feed, a header line of 4 + 77 = 81 characters,
  // a roving 'V' line without its second line, and a byte outside ASCII.
  const std::string rejected[] = {
      "OBS A. B\r\n" + good + "\r\n----- end -----\r\n",
      "COD K26\r\n" + good + "\r\n",
      "COD K26\r\n" + good + "\n----- end -----\r\n",
      "COD K26\r\nOBS " + std::string(77, 'a') + "\r\n----- end -----\r\n",
      "COD K26\r\n" + good.substr(0, 14) + "V" + good.substr(15) + "\r\n----- end -----\r\n",
      "COD K26\r\nOBS J. M\xC3\xBCller\r\n" + good + "\r\n----- end -----\r\n",
  };
  for (const std::string& text : rejected)
    EXPECT_FALSE(mpc80::CheckReport(text, true).empty()) << text;
}

// The first record stays unmarked, so a writer that took the front of the list as the first marked
// one would be caught.
ObsRecordList MarkedList() {
  ObsRecordList list = KnownAndUnknown();
  list[1].mark = 1;
  list[2].mark = 1;
  return list;
}

TEST(Mpc1992ReportTest, MarkedRecordsIntoTheBuffer) {
  struct Case {
    int kind;
    int status;
    std::vector<std::string> designations;
    std::string station;
  };
  // The common-designation kind puts both lines under the provID of the first marked record. The
  // applying site writes every record twice, as an observation and a position line, and both carry
  // 247.
  const Case cases[] = {
      {0, kObsStatusHaveCode, {"     K21A12B", "     ABC1234"}, "K26"},
      {kMpcMarkedCommonDesignation, kObsStatusHaveCode, {"     K21A12B", "     K21A12B"}, "K26"},
      {0,
       kObsStatusApplying,
       {"     K21A12B", "     K21A12B", "     ABC1234", "     ABC1234"},
       "247"},
  };
  for (const Case& c : cases) {
    ReportSetup setup;
    setup.site = Site(c.status);
    setup.inputs.observatory = &setup.site;
    const ObsRecordList list = MarkedList();
    std::string buffer = "left over\r\n";
    const MarkedObsResult result =
        WriteSelectedObsMpc1992(std::nullopt, &buffer, list, c.kind, setup.inputs);
    EXPECT_TRUE(result.written);
    EXPECT_FALSE(result.failure.has_value());
    // Compares addresses: the result must point into the caller's own list, not at a copy.
    EXPECT_EQ(result.firstMarked, &list[1]);
    // Bare lines have neither COD nor the end line, so the checker is told not to expect them.
    ExpectValid(buffer, false);
    std::vector<std::string> designations;
    for (const std::string& line : Lines(buffer)) {
      designations.push_back(Cols(line, 1, 12));
      EXPECT_EQ(Cols(line, 78, 80), c.station);
    }
    EXPECT_EQ(designations, c.designations) << c.kind << " " << c.status;
  }
}

TEST(Mpc1992ReportTest, MarkedRecordsIntoAFile) {
  TempDir dir;
  ReportSetup setup;
  const ObsRecordList list = MarkedList();
  const std::filesystem::path path = dir.path() / "marked.txt";
  std::string buffer = "left over";
  const MarkedObsResult result =
      WriteSelectedObsMpc1992(path.string(), &buffer, list, 0, setup.inputs);
  EXPECT_TRUE(result.written);
  // With a path the lines go to the file alone; the buffer is still emptied but receives nothing.
  EXPECT_TRUE(buffer.empty());
  const std::string text = ReadFile(path);
  ExpectValid(text, false);
  EXPECT_EQ(Lines(text).size(), 2u);

  // A file that cannot be created gives written false and no failure text, which leaves the
  // message to the caller. The null buffer shows that a caller with a path need not supply one.
  const MarkedObsResult unwritable = WriteSelectedObsMpc1992(
      (dir.path() / "missing" / "x.txt").string(), nullptr, list, 0, setup.inputs);
  EXPECT_FALSE(unwritable.written);
  EXPECT_FALSE(unwritable.failure.has_value());
}

TEST(Mpc1992ReportTest, MarkedRecordsChecksAndNothingMarked) {
  ReportSetup setup;
  setup.inputs.catalogSettingsValid = false;
  std::string buffer;
  // The list is a temporary that is gone after this statement, so firstMarked must not be followed
  // in these results. Here the checks fail before any record is looked at.
  MarkedObsResult result =
      WriteSelectedObsMpc1992(std::nullopt, &buffer, MarkedList(), 0, setup.inputs);
  EXPECT_FALSE(result.written);
  ASSERT_TRUE(result.failure.has_value());
  // The empty caption sends the message to the information line; the observatory failure below has
  // a caption of its own.
  EXPECT_EQ(result.failure->caption, "");

  setup.inputs.catalogSettingsValid = true;
  setup.inputs.observatory = nullptr;
  result = WriteSelectedObsMpc1992(std::nullopt, &buffer, MarkedList(), 0, setup.inputs);
  ASSERT_TRUE(result.failure.has_value());
  EXPECT_EQ(result.failure->caption, "Error");

  setup.inputs.observatory = &setup.site;
  buffer = "left over";
  // Nothing marked is not an error: the call succeeds, the old buffer text is gone and there is no
  // first marked record.
  result = WriteSelectedObsMpc1992(std::nullopt, &buffer, KnownAndUnknown(), 0, setup.inputs);
  EXPECT_TRUE(result.written);
  EXPECT_EQ(result.firstMarked, nullptr);
  EXPECT_TRUE(buffer.empty());
}

}  // namespace
