// Reading of AAVSO extended lines, '#' lines, NOTES values and coefficient texts, and of the
// chart API's XML, by the rules the transform applier applies to them.

#include "lightcurves/transform_observation.h"

#include <gtest/gtest.h>

#include "lightcurves/aavso_chart.h"
#include "lightcurves/transform_coefficients.h"

namespace {

// The names "comma" and "tab" match in either case, other text stands for itself, and both an
// empty value and a different '#' line give nothing.
TEST(AavsoExtendedLines, DelimiterLines) {
  struct Case {
    const char* line;
    std::optional<std::string> delimiter;
  };
  const Case cases[] = {{"#DELIM=comma", ","},     {"#DELIM=,", ","},
                        {"#delim=TAB", "\t"},      {"#DELIM=;", ";"},
                        {"#DELIM=", std::nullopt}, {"#DATE=JD", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(DelimiterOfLine(c.line), c.delimiter) << c.line;
}

// Follows single lines through ParseObservationLine, checking the result against both counters: an
// accepted line raises toTransform, a "YES" line raises transformed, and the other rejected lines
// raise neither.
TEST(AavsoExtendedLines, FieldCountsAndTheirFates) {
  // Exactly 15 fields, from the star name to the notes; the cases below vary the field count, the
  // transformed column or the filter.
  const std::string base = "X,2460000.5,12.1,0.01,V,NO,STD,C1,11.9,K1,12.5,1.2,na,CH1,na";
  struct Case {
    std::string line;
    bool accepted;
    int transformed;
  };
  const Case cases[] = {
      {base, true, 0},
      {base + ",", true, 0},                                                   // one more delimiter
      {"X,2460000.5,12.1,,V,NO,STD,C1,11.9,K1,12.5,1.2,na,CH1,na", false, 0},  // 14 fields
      {"X,2460000.5,12.1,0.01,V,NO,STD,C1,11.9,K1,12.5,1.2,na,CH1,", true, 0},  // empty NOTES
      {base + ",extra", false, 0},                                              // 16 fields
      {"X,2460000.5,12.1,0.01,V,YES,STD,C1,11.9,K1,12.5,1.2,na,CH1,na", false, 1},
      {"X,2460000.5,12.1,0.01,Ic,NO,STD,C1,11.9,K1,12.5,1.2,na,CH1,na", true, 0},
      {"# comment,1,2,3,4,5,6,7,8,9,10,11,12,13,14", false, 0},
  };
  for (const Case& c : cases) {
    // Counters start afresh for each case, so the expected numbers are 0 or 1 and not running
    // totals.
    ObservationCounts counts;
    TransformObservation record;
    std::vector<std::string> log;
    // With no header values to fill, the '#' case is dropped without being parsed, although it
    // contains enough commas to look like data.
    ObservationPass pass{",",
                         &counts,
                         &record,
                         nullptr,
                         nullptr,
                         nullptr,
                         [&](const std::string& l) { log.push_back(l); }};
    EXPECT_EQ(ParseObservationLine(c.line, pass), c.accepted) << c.line;
    EXPECT_EQ(counts.transformed, c.transformed) << c.line;
    EXPECT_EQ(counts.toTransform, c.accepted ? 1 : 0) << c.line;
  }
}

// Uses one pass object for three data lines, so it also shows what is carried from line to line:
// the pending references, the chart identifiers and the log.
TEST(AavsoExtendedLines, RecordFieldsNotesAndUnsupportedFilters) {
  std::set<std::string> charts;
  ChartMap chartMap;
  ObservationHeaderValues header;
  TransformObservation r;
  std::vector<std::string> log;
  ObservationPass pass{",",
                       nullptr,
                       &r,
                       &header,
                       &charts,
                       &chartMap,
                       [&](const std::string& l) { log.push_back(l); }};
  // Parsed before the data lines, which leaves both references pending for the first accepted
  // record.
  ParseObservationHeaderLine("#CREFMAG=12.40,0.02,13.10,0.03", header);
  // The comparison magnitude is "na", so -7.25 comes from the notes; the "na" airmass reads as
  // 0.0.
  ASSERT_TRUE(ParseObservationLine(
      "SS CYG,2460000.5,12.1,0.01,Rc,NO,STD,C1,na,K1,12.5,na,na,CH1,|CMAGINS=-7.25|VMAG=1", pass));
  EXPECT_EQ(r.band, 3);
  EXPECT_EQ(r.comparisonInstMag, -7.25);
  EXPECT_EQ(r.airmass, 0.0);
  EXPECT_TRUE(charts.empty()) << "a CMAGINS value needs no chart";
  EXPECT_FALSE(header.compRefPending);
  // The references have moved to chart CH1 under the star names of that line, in slot 3 for its
  // band Rc.
  EXPECT_EQ(FindChartStar(chartMap, "CH1", "C1")->mag[3], 12.40);
  EXPECT_EQ(FindChartStar(chartMap, "CH1", "K1")->err[3], 0.03);

  // "Rc" was accepted above but "rc" is not, so the case of a filter name matters. The log shows
  // the name as it was written.
  EXPECT_FALSE(ParseObservationLine("SS,1,2,3,rc,NO,STD,C,na,K,na,na,na,CH2,na", pass));
  EXPECT_EQ(log, std::vector<std::string>{"Unsupported filter: [rc]"});
  // The same fields with filter V are accepted, and as the notes hold no CMAGINS the chart
  // identifier is collected.
  ASSERT_TRUE(ParseObservationLine("SS,1,2,3,V,NO,STD,C,na,K,na,na,na,CH2,na", pass));
  EXPECT_EQ(charts, std::set<std::string>{"CH2"});
}

// A value counts only when it is closed by '|' and is not empty; the key matches in either case.
TEST(AavsoExtendedLines, NotesValues) {
  EXPECT_EQ(GetNotesValue("|CMAGINS=-7.1|VMAG=3", "cmagins"), -7.1);
  EXPECT_EQ(GetNotesValue("|VMAG=3", "VMAG"), std::nullopt) << "no '|' after the value";
  EXPECT_EQ(GetNotesValue("|CMAGINS=|VMAG=3", "CMAGINS"), std::nullopt);
  EXPECT_EQ(GetNotesValue("na", "CMAGINS"), std::nullopt);
}

// Covers the separators and the missing numbers of '#' lines: a blank serves as well as '=', and
// an error left out reads as 0.0.
TEST(AavsoExtendedLines, HeaderColoursAndReferences) {
  ObservationHeaderValues h;
  ParseObservationHeaderLine("#BVCOLOR=0.52,0.01", h);
  ParseObservationHeaderLine("#vicolor 0.9", h);
  // A key without a number returns early, so no reference of 0.0 is left waiting for the next
  // record.
  ParseObservationHeaderLine("#KREFMAG", h);
  EXPECT_TRUE(h.bvPresent);
  EXPECT_EQ(h.bvColor, 0.52);
  EXPECT_EQ(h.viColor, 0.9);
  EXPECT_EQ(h.viError, 0.0);
  EXPECT_FALSE(h.vrPresent);
  EXPECT_FALSE(h.checkRefPending) << "one token only";
}

// Reads a whole coefficients file in miniature, then the '#' lines, and writes the latter back.
TEST(TransformCoefficientTexts, FileSectionsAndHeaderLines) {
  CoefficientMap map;
  // No section is open yet, so the first "Tbv= 9.0" must be ignored.
  int section = -1;
  for (const char* line :
       {"Tbv= 9.0", "[SETUP]", "description= Varnu", "[Coefficients]", "T b_b v = 0.07",
        "Tnone= 1.0", "Tv_bv=", "[Error]", "Tb_bv=0.01", "[R Squared Values]", "Tvr= 0.5"}) {
    const int header = CoefficientSectionOfLine(line);
    if (header >= 0)
      section = header;
    else
      ParseCoefficientFileLine(line, section, map);
  }
  // Only Tb_bv (4) and Tvr (6) remain: the unknown "Tnone" and the empty "Tv_bv=" create no entry.
  // The size is checked first because map[4] would itself insert a missing one.
  ASSERT_EQ(map.size(), 2u);
  EXPECT_EQ(map[4].value, 0.07);
  EXPECT_EQ(map[4].error, 0.01);
  EXPECT_TRUE(map[6].rSquaredPresent);
  EXPECT_FALSE(map[6].valuePresent);

  CoefficientMap embedded;
  ParseCoefficientHeaderLine("#Tb_bv= 0.0700, +/- 0.0100", embedded);
  // Has a value but no error, so index 5 does not appear in the map.
  ParseCoefficientHeaderLine("#Tv_bv=-0.05", embedded);
  ParseCoefficientHeaderLine("#TVR=1.01,0.02", embedded);
  ASSERT_EQ(embedded.size(), 2u);
  EXPECT_EQ(embedded[4].error, 0.01);
  EXPECT_EQ(embedded[6].value, 1.01);
  // Entries come out in index order with the spelling of the table, so "TVR" returns as "Tvr", and
  // the numbers have four decimals.
  EXPECT_EQ(CoefficientLines(embedded),
            "#Tb_bv= 0.0700, +/- 0.0100\r\n#Tvr= 1.0100, +/- 0.0200\r\n");
  EXPECT_TRUE(IsCoefficientHeaderLine("x #tb_bv=1"));
  // Tsgsi is index 22, inside the range that the recogniser skips.
  EXPECT_FALSE(IsCoefficientHeaderLine("#Tsgsi= 1.0"));
  // The valid indexes are 0 to 30, so 31 is the first one outside the table.
  EXPECT_EQ(CoefficientNameFromIndex(31), "<?>");
  EXPECT_EQ(CoefficientIndexFromName(CoefficientNameFromIndex(24)), 24);
}

// One text covers upper-case tags, an unlisted band, an incomplete band entry, a repeated label
// and an incomplete star.
TEST(AavsoChartXml, StarsBandsAndTheirEnds) {
  ChartRecord chart;
  ParseChartStars(chart,
                  "<LIST-ITEM><AUID>A1</AUID><ra>1</ra><dec>2</dec><label>L</label><bands>"
                  "<list-item><band>V</band><mag>11.5</mag><error>0.01</error></list-item>"
                  "<list-item><band>TG</band><mag>9</mag><error>1</error></list-item>"
                  "<list-item><band>Ic</band><mag>10.5</mag><error>0.02</error></list-item>"
                  "<list-item><band>B</band><mag>12</mag></list-item>"
                  "<list-item><band>R</band><mag>11</mag><error>0.1</error></list-item>"
                  "</bands></list-item>"
                  "<list-item><auid>A2</auid><ra>1</ra><dec>2</dec><label>L</label><bands>"
                  "</bands></list-item>"
                  "<list-item><auid>A3</auid><ra>1</ra><label>M</label><bands></bands>");
  // Stops the test here if the list is shorter, before stars[0] is used.
  ASSERT_EQ(chart.stars.size(), 2u) << "the star without <dec> ends the list";
  const ChartStar& a = *chart.stars[0];
  EXPECT_EQ(a.mag[2], 11.5);
  // Ic comes after the TG entry, so an unlisted band is passed over without ending the list.
  EXPECT_EQ(a.mag[4], 10.5);
  EXPECT_EQ(a.mag[1], 0.0) << "an entry without <error> ends the bands";
  // R is complete but follows the broken B entry, so it is not read.
  EXPECT_EQ(a.mag[3], 0.0);
  EXPECT_EQ(chart.byLabel.at("L")->auid, "A1") << "the first star keeps its label";
}

// The identifier becomes part of the request path, so characters such as '/', '?' and '%' are
// refused. The length limit lies between the 20 characters accepted and the 21 refused.
TEST(AavsoChartXml, ChartIdentifiersForTheRequestPath) {
  for (const char* ok : {"X12345AB", "a", "12345678901234567890"})
    EXPECT_TRUE(IsSafeChartId(ok)) << ok;
  for (const char* bad : {"", "123456789012345678901", "X1/../2", "X1?a=b", "X 1", "X1%2F"})
    EXPECT_FALSE(IsSafeChartId(bad)) << bad;
  EXPECT_EQ(ChartRequestPath("X1"), "/vsp/api/chart/X1/?format=xml");
}

}  // namespace
