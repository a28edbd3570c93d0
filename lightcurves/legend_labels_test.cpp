/*
 * Checks the legend's texts: the label of one set, the grouping of several sets into lines, and
 * the code and header helpers behind them. The first two tests build entries with MakeLegendEntry,
 * from sets with and without metadata, and read the labels that come out as the settings change.
 * The last test calls the helpers directly, mostly with values at the edges of their tables.
 * Settings are changed step by step within a test, so the order of the expectations matters.
 */
#include "lightcurves/legend_labels.h"

#include <gtest/gtest.h>

#include <cstring>

#include "lightcurves/lightcurve_codes.h"

namespace {

PhotoSet SetWith(const char* filter, const char* band, const char* code, const char* desig) {
  PhotoSet set(1);
  set.metadata.emplace();
  // Zeroed as a block so that fields not given here read as empty text or zero. Each argument must
  // fit its field with the closing NUL, since strcpy does not check.
  std::memset(&*set.metadata, 0, sizeof(AlcdefMetadata));
  std::strcpy(set.metadata->filter, filter);
  std::strcpy(set.metadata->magBand, band);
  std::strcpy(set.metadata->mpcCode, code);
  std::strcpy(set.metadata->mpcDesig, desig);
  return set;
}

// 2019 Nov 2, 02:27:30.99 UT and 04:59:59.97 UT.
constexpr double kFirst = 2458789.602442;
// A Julian day begins at noon: .708333 less half a day is .208333 days, or 17999.97 seconds. Both
// times lie just under the next second, so the texts 02:27:30 and 04:59:59 below show that seconds
// are cut, not rounded.
constexpr double kLast = 2458789.708333;

TEST(LegendLabelsTest, SetLabelsAlignNumbersAndFollowTheDateFormat) {
  PhotoSet set(3);
  set.metadata.reset();
  const LegendEntry e = MakeLegendEntry(set, 2458789 + 3, 3, kFirst, kLast);
  EXPECT_EQ(e.year, 2019);
  EXPECT_EQ(e.first[1], 11);
  EXPECT_EQ(e.first[2], 2);
  EXPECT_EQ(e.first[3], 2);
  EXPECT_EQ(e.first[4], 27);
  EXPECT_EQ(e.stationCode, "?");
  LightcurveGraphSettings g;
  LightcurveLegendOptions o;
  // The largest number, 11, has two digits, so 3 gets one leading space.
  EXPECT_EQ(FormatSetLabel(g, o, 11, e), " 3 11/02");
  const struct {
    std::int32_t format;
    const char* text;
  } formats[] = {{0, "2019/11/02"},
                 {2, "02:27"},
                 {3, "02:27:30"},
                 {4, "11/02 02:27"},
                 {5, "11/02 02:27 - 11/02 04:59"},
                 {6, "02:27 - 04:59"},
                 {7, "02:27:30 - 04:59:59"},
                 {8, ""}};
  for (const auto& f : formats) EXPECT_EQ(DateText(f.format, e), f.text) << f.format;
  o.setNumberFirst = 0;
  o.appendUt = 1;
  EXPECT_EQ(FormatSetLabel(g, o, 11, e), "11/02 UT");
  // Short labels win over both options set above: only the padded number is left.
  g.legendFlags = kLegendShortLabels;
  EXPECT_EQ(FormatSetLabel(g, o, 11, e), " 3");
}

TEST(LegendLabelsTest, GroupingsShareLinesAndKeys) {
  const PhotoSet a = SetWith("R", "SR", "W84", "2019 AB");
  const PhotoSet b = SetWith("R", "V", "I41", "2019 AB");
  PhotoSet none(3);
  none.hasMetadata = 0;
  // The first two share filter and designation but not band or station; the third has no metadata
  // and falls under "?". Filter R therefore gives one line for two sets, keyed by its code 5 and
  // not by 101 or 102.
  const std::vector<LegendEntry> entries = {MakeLegendEntry(a, 101, 1, kFirst, kLast),
                                            MakeLegendEntry(b, 102, 2, kFirst, kLast),
                                            MakeLegendEntry(none, 103, 3, kFirst, kLast)};
  LightcurveGraphSettings g;
  const LightcurveLegendOptions o;
  const struct {
    std::int32_t grouping;
    std::map<std::string, std::int32_t> labels;
  } cases[] = {
      {1, {{"R filter", 5}, {"? filter", 0}}},
      {2, {{"SR MagBand", 7}, {"V MagBand", 3}, {"? MagBand", 0}}},
      {3,
       {{"Stn W84", 'W' + 256 * '8' + 65536 * '4'},
        {"Stn I41", StationCode("I41")},
        {"Stn ?", '?'}}},
      {4, {{"2019 AB", DesignationCode("2019 AB")}, {"?", DesignationCode("?")}}},
      {7, {}},
  };
  for (const auto& c : cases) {
    g.legendGrouping = c.grouping;
    EXPECT_EQ(BuildEntryLabels(g, o, entries), c.labels) << c.grouping;
  }
  // By set, no lines merge and each keeps its entry's own symbol key.
  g.legendGrouping = 0;
  const auto bySet = BuildEntryLabels(g, o, entries);
  ASSERT_EQ(bySet.size(), 3u);
  EXPECT_EQ(ShownLabel(bySet.begin()->first), "1 11/02");
  EXPECT_EQ(bySet.begin()->second, 101);
  EXPECT_EQ(ShownLabel("$plain"), "$plain");
}

TEST(LegendLabelsTest, CodesAndOrdinals) {
  EXPECT_EQ(FilterCode("C"), 1);
  // "Clear" is only the shown name of code 1; the lookup knows "C".
  EXPECT_EQ(FilterCode("Clear"), 0);
  EXPECT_EQ(FilterName(1), "Clear");
  EXPECT_EQ(FilterName(14), "K");
  EXPECT_EQ(MagBandCode("g"), 0);
  EXPECT_EQ(MagBandCode("GB"), 12);
  EXPECT_EQ(MagBandName(13), "?");
  // FNV-1a of "a" is 0xe40c292c.
  EXPECT_EQ(static_cast<std::uint32_t>(DesignationCode("a")), 0xe40c292cu);
  EXPECT_EQ(FitOrderText(3), "3rd Order");
  EXPECT_EQ(FitOrderText(12), "12nd Order");
  EXPECT_EQ(FitOrderText(11), "11st Order");
  EXPECT_EQ(FitOrderText(4), "4th Order");
  LightcurveGraphSettings g;
  EXPECT_EQ(LegendHeaderText(g, 2019, 2019, true), "Year: 2019");
  EXPECT_EQ(LegendHeaderText(g, 2019, 2020, true), "Yr: 2019/2020");
  g.legendGrouping = 9;
  EXPECT_EQ(LegendHeaderText(g, 2019, 2019, true), "?? Unknown ??");
  // The hide-title flag wins even over the unknown grouping left from above.
  g.legendFlags = kLegendHideTitle;
  EXPECT_EQ(LegendHeaderText(g, 2019, 2019, true), "Blank");
}

}  // namespace
