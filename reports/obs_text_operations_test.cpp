#include "reports/obs_text_operations.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "orbits/designation_packing.h"
#include "reports/obs_line_readers.h"
#include "reports/obs_text_test_fixtures.h"
#include "tests/mpc80_checker.h"
#include "tests/report_text.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace obs_text_test;

struct Files {
  varnu::test::TempDir dir;
  std::string Write(std::string_view name, std::string_view text) {
    const std::string path = (dir.path() / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  std::string Path(std::string_view name) const { return (dir.path() / name).string(); }
  std::string Read(std::string_view name) const { return varnu::test::ReadText(Path(name)); }
  ObsLineList Observations(std::string_view name) const {
    ObsLineList lines;
    EXPECT_TRUE(ReadMpc1992ObsFile(Path(name), lines));
    return lines;
  }
};

TEST(ObsTextOperationsTest, NeedsLineBreakOnlyForTwoOrMoreBytesWithoutFinalCrLf) {
  const struct {
    const char* name;
    std::optional<std::string> content;  // nothing: no file
    bool needed;
  } cases[] = {
      {"missing", std::nullopt, false}, {"empty", "", false},
      {"one byte", "x", false},         {"two bytes", "ab", true},
      {"only CR LF", "\r\n", false},    {"CR LF end", "ab\r\n", false},
      {"LF end", "ab\n", true},         {"CR end", "ab\r", true},
      {"LF CR end", "a\n\r", true},
  };
  Files f;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = c.content ? f.Write(c.name, *c.content) : f.Path(c.name);
    EXPECT_EQ(NeedsLineBreak(path), c.needed);
  }
}

TEST(ObsTextOperationsTest, SavedTextLosesItsLastLineEndAndAppendsAfterALineBreak) {
  const struct {
    const char* name;
    std::optional<std::string> before;  // nothing: no file
    const char* text;
    bool append;
    const char* after;
  } cases[] = {
      {"CR LF end", "old", "a\r\nb\r\n", false, "a\r\nb"},
      {"LF lines", std::nullopt, "a\nb\n", false, "a\r\nb"},
      {"one LF only", std::nullopt, "a\n\n", false, "a\r\n"},
      {"no line end", std::nullopt, "a", false, "a"},
      {"append, no final break", "x\r\nyz", "a\r\n", true, "x\r\nyz\r\na"},
      {"append to CR LF end", "yz\r\n", "a", true, "yz\r\na"},
      {"append to one byte", "y", "a", true, "ya"},
      {"append to empty", "", "a", true, "a"},
      {"append to missing", std::nullopt, "a", true, "a"},
  };
  Files f;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = c.before ? f.Write(c.name, *c.before) : f.Path(c.name);
    ASSERT_TRUE(SaveObsText(path, c.text, c.append));
    EXPECT_EQ(f.Read(c.name), c.after);
  }
  EXPECT_FALSE(SaveObsText(f.Path("no/such/folder.txt"), "a", false));
  EXPECT_FALSE(SaveObsText(f.Path("no/such/folder.txt"), "a", true));
}

TEST(ObsTextOperationsTest, ConversionKeepsEachObservationsOwnDesignation) {
  Files f;
  const std::vector<std::array<const char*, 3>> ids = {
      {"433", "", ""}, {"", "2024 AB1", ""}, {"", "", "ABC0001"}};
  const std::string input = f.Write("in.txt", AdesText(ids));
  ASSERT_EQ(ConvertAdesObsFile(input, f.Path("out.txt")), std::nullopt);
  const std::string out = f.Read("out.txt");
  EXPECT_TRUE(mpc80::CheckReport(out, false).empty()) << out;
  std::multiset<std::string> written, expected;
  for (const ObsLine& line : f.Observations("out.txt")) {
    written.insert(line.designation);
    EXPECT_EQ(line.station, "C51");
  }
  for (const auto& id : ids) expected.insert(FormatReportDesignation(id[0], id[1], id[2], false));
  EXPECT_EQ(written, expected);
}

TEST(ObsTextOperationsTest, EachTransformRefusesTheOtherFormatWithItsMessage) {
  Files f;
  const std::string mpc = f.Write("mpc.txt", Lines({Observation("     K24A01B", kLatest, "C51")}));
  const std::string ades = f.Write("ades.txt", AdesText({{"", "2024 AB1", ""}}));
  const std::string neither = f.Write("plain.txt", "no observations here\r\n");
  EXPECT_EQ(ConvertAdesObsFile(mpc, f.Path("o1.txt")),
            "The observations do not appear to be formatted to the ADES (PSV) standard");
  const std::string mpcOnly =
      "This function requires that the observations be in MPC1992 format\r\nYou can convert "
      "the images via the Convert menu";
  EXPECT_EQ(ApplyCommonDesignationFile(ades, f.Path("o2.txt"), std::nullopt), mpcOnly);
  EXPECT_EQ(ApplyCommonDesignationFile(neither, f.Path("o3.txt"), std::nullopt), mpcOnly);
  EXPECT_EQ(TruncateObsFile(neither, f.Path("o4.txt"), 0, 1.0), "Unable to load observations");
  const std::string headerOnly = f.Write("header.txt", "permID|obsTime|ra|dec|stn\r\n");
  EXPECT_EQ(ConvertAdesObsFile(headerOnly, f.Path("o5.txt")),
            "Zero ADES (PSV) formatted observations were found");
  for (const char* out : {"o1.txt", "o2.txt", "o3.txt", "o4.txt", "o5.txt"})
    EXPECT_FALSE(fs::exists(f.Path(out))) << out;
}

TEST(ObsTextOperationsTest, CommonDesignationReplacesEveryFieldAndKeepsTheRest) {
  Files f;
  const std::vector<ObsLine> lines = {Observation("     K24A01B", kLatest - 7200, "C51"),
                                      Observation("00433", kLatest - 3600, "X05"),
                                      Observation("     ABC0001", kLatest, "568")};
  const std::string input = f.Write("in.txt", Lines(lines));
  const struct {
    const char* name;
    std::optional<std::string_view> given;
    std::string expected;
  } cases[] = {{"from first", std::nullopt, "     K24A01B"},
               {"custom", "C2024 Z9", "C2024 Z9    "}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(ApplyCommonDesignationFile(input, f.Path("out.txt"), c.given), std::nullopt);
    const ObsLineList out = f.Observations("out.txt");
    ASSERT_EQ(out.size(), lines.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
      EXPECT_EQ(out[i].rawLine.substr(0, 12), c.expected);
      EXPECT_EQ(out[i].rawLine.substr(12), Lines({lines[i]}).substr(12, 68));
    }
  }
}

// Each span keeps the recent observations and the old ones younger than it.
TEST(ObsTextOperationsTest, TruncationKeepsTheObservationsWithinTheSpanOfTheLatest) {
  const std::vector<ObsLine> lines = TruncationLines();
  Files f;
  const std::string input = f.Write("in.txt", Lines(lines));
  for (const double span : {10.0, 5.0, 3.0, 2.0, 1.0, 0.5}) {
    SCOPED_TRACE(span);
    ASSERT_EQ(TruncateObsFile(input, f.Path("out.txt"), 0, span), std::nullopt);
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (i >= std::size(kOldAges) || kOldAges[i] < span) expected.push_back(lines[i].designation);
    std::vector<std::string> kept;
    for (const ObsLine& line : f.Observations("out.txt")) kept.push_back(line.designation);
    EXPECT_EQ(kept, expected);
  }
  // A reference time of its own: the span counts from it, not from the latest.
  ASSERT_EQ(TruncateObsFile(input, f.Path("out.txt"),
                            kLatest - static_cast<std::int64_t>(5 * kYear), 0.5),
            std::nullopt);
  std::set<std::string> kept;
  for (const ObsLine& line : f.Observations("out.txt")) kept.insert(line.designation);
  EXPECT_EQ(kept.size(), 22u) << f.Read("out.txt");
  EXPECT_TRUE(kept.count(lines[2].designation) && kept.count(lines[3].designation));
  EXPECT_FALSE(kept.count(lines[0].designation) || kept.count(lines[11].designation));
}

TEST(ObsTextOperationsTest, TruncatingAdesTextWritesTheKeptObservationsAsLines) {
  std::vector<std::array<const char*, 3>> ids;
  const char* names[] = {"ABC0001", "ABC0002", "ABC0003"};
  for (const char* name : names) ids.push_back({"", "", name});
  Files f;
  const std::string input = f.Write("in.txt", AdesText(ids));
  ASSERT_EQ(TruncateObsFile(input, f.Path("out.txt"), 0, 0.5), std::nullopt);
  const std::string out = f.Read("out.txt");
  EXPECT_TRUE(mpc80::CheckReport(out, false).empty()) << out;
  const ObsLineList kept = f.Observations("out.txt");
  ASSERT_EQ(kept.size(), 3u) << out;
  for (std::size_t i = 0; i < kept.size(); ++i)
    EXPECT_EQ(kept[i].designation, FormatReportDesignation("", "", names[i], false));
}

// Analysed: one observation from C51. The response loses only C51 observations within an hour.
TEST(ObsTextOperationsTest, ResponseLosesTheSameStationsObservationsWithinAnHour) {
  Files f;
  const std::string analysed =
      f.Write("analysed.txt", Lines({Observation("     ABC0001", kLatest, "C51")}));
  const std::vector<ObsLine> response = {
      Observation("     K24A01B", kLatest + 3590, "C51"),   // gone
      Observation("     K24A01B", kLatest + 3610, "C51"),   // kept
      Observation("00433", kLatest, "X05"),                 // kept: another station
      Observation("     K24A01C", kLatest - 3590, "C51"),   // gone
      Observation("     K24A01C", kLatest, "C51", 10.0),    // gone: same time, any position
      Observation("     K24A01D", kLatest - 86400, "C51"),  // kept
  };
  const std::string text = Lines(response);
  const std::string path = f.Write("response.txt", text);
  ASSERT_TRUE(FilterResponseAgainstAnalysed(path, analysed));
  EXPECT_EQ(f.Read("response.txt"), Lines({response[1], response[2], response[5]}));

  // Without the analysed file nothing is filtered and the response stays byte for byte.
  f.Write("response.txt", text);
  EXPECT_FALSE(FilterResponseAgainstAnalysed(path, f.Path("missing.txt")));
  EXPECT_EQ(f.Read("response.txt"), text);
}

TEST(ObsTextOperationsTest, FirstDesignationIsTheReportFieldWithoutBlanks) {
  Files f;
  const struct {
    const char* name;
    std::string content;
    std::optional<std::string> designation;
  } cases[] = {
      {"80 columns",
       Lines({Observation("     K24A01B", kLatest, "C51"), Observation("00433", kLatest, "C51")}),
       "K24A01B"},
      {"ADES", AdesText({{"", "", "ABC0001"}, {"", "2024 AB1", ""}}), "ABC0001"},
      {"numbered ADES", AdesText({{"433", "", ""}}), "00433"},
      {"empty", "", std::nullopt},
      {"not observations", "hello\r\n", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string designation = "unchanged";
    const bool found = ReadFirstObsDesignation(f.Write("obs.txt", c.content), designation);
    EXPECT_EQ(found, c.designation.has_value());
    EXPECT_EQ(designation, c.designation.value_or("unchanged"));
  }
  std::string designation;
  EXPECT_FALSE(ReadFirstObsDesignation(f.Path("missing.txt"), designation));
}

TEST(ObsTextOperationsTest, RepositoryNamesStayOnePlainName) {
  const struct {
    std::string name;
    bool accepted;
  } cases[] = {
      {"K24A01B", true},    {"2024 AB1", true},
      {"C_2023 A1", true},  {"a.b", true},
      {"", false},          {"..", false},
      {"../x", false},      {"a..b", false},
      {"a/b", false},       {"a\\b", false},
      {"/abs", false},      {"tab\tname", false},
      {"line\nend", false}, {std::string("a\0b", 3), false},
      {"del\x7f", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsRepositoryObjectName(c.name), c.accepted) << c.name;
}

}  // namespace
