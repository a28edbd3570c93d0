/*
 * Checks the byte layouts and the load and save rules of the lightcurve settings. Two tests build
 * old graph-settings files by hand, writing distinct values at fixed offsets, so a field read from
 * the wrong place shows up as a wrong number. Others send records through files in a temporary
 * data folder and compare what comes back, also when the version word is unknown or the file is
 * absent. The last one checks the table of time-unit factors.
 */
#include "lightcurves/lightcurve_settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "tests/test_support.h"

namespace {

using varnu::test::Put;
using varnu::test::PutText;

// An old-layout file: the version word, then a body of the given size.
std::vector<unsigned char> OldFile(std::int32_t version, std::size_t body) {
  // The 4 extra bytes hold the version word. The body starts as zeros, so a field that a test does
  // not write is read from zero bytes.
  std::vector<unsigned char> b(4 + body, 0);
  Put<std::int32_t>(b, 0, version);
  return b;
}

TEST(LightcurveSettingsTest, Version20011ConvertsFieldByField) {
  std::vector<unsigned char> f = OldFile(0x20011, 1064);
  // Body offsets count from behind the version word: body offset 912 is byte 916 of the file.
  const std::size_t o = 4;
  PutText(f, o, "Custom label");
  Put<double>(f, o + 912, 0.7);
  Put<double>(f, o + 920, 0.02);
  Put<double>(f, o + 928, 0.25);
  Put<double>(f, o + 936, 0.125);
  // The first five are the show switches, alternating to expose a shift by one. The 7 and 9 land
  // at body bytes 949 and 950 and must arrive unchanged in reserved951 and reserved952.
  const unsigned char shows[] = {1, 0, 1, 0, 1, 7, 9};
  for (std::size_t k = 0; k < 7; ++k) f[o + 944 + k] = shows[k];
  f[o + 951] = 1;  // time fixed interval
  f[o + 952] = 0;
  Put<std::int32_t>(f, o + 956, 1);
  Put<std::int32_t>(f, o + 960, 3);
  // One old number stands for two switches of today: 2 turns magFixedIntervalOn on and leaves
  // magFixedRangeOn off.
  Put<std::int32_t>(f, o + 964, 2);  // old scale mode: fixed interval
  // Nine consecutive words from 968 to 1000, curveColour first with 100 and periodogramSymbolSize
  // last with 108.
  for (int k = 0; k < 9; ++k) Put<std::int32_t>(f, o + 968 + 4 * k, 100 + k);
  const auto s = DecodeGraphSettings(f);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->customLabel, "Custom label");
  EXPECT_EQ(s->magFixedRange, 0.7);
  EXPECT_EQ(s->magFixedInterval, 0.02);
  EXPECT_EQ(s->timeFixedInterval, 0.25);
  EXPECT_EQ(s->phaseFixedInterval, 0.125);
  EXPECT_EQ(s->showTitle, 1);
  EXPECT_EQ(s->showAxisLabels, 0);
  EXPECT_EQ(s->showTickLabels, 1);
  EXPECT_EQ(s->showNotes, 0);
  EXPECT_EQ(s->showLegend, 1);
  EXPECT_EQ(s->reserved951, 7);
  EXPECT_EQ(s->reserved952, 9);
  EXPECT_EQ(s->timeFixedIntervalOn, 1);
  EXPECT_EQ(s->phaseFixedIntervalOn, 0);
  EXPECT_EQ(s->labelSource, 1);
  EXPECT_EQ(s->horizontalLines, 3);
  EXPECT_EQ(s->magFixedRangeOn, 0);
  EXPECT_EQ(s->magFixedIntervalOn, 1);
  const std::int32_t sizes[] = {s->curveColour,  s->titleFontSize,  s->tickFontSize,
                                s->axisFontSize, s->notesFontSize,  s->plotSymbolSize,
                                s->curveDotSize, s->legendFontSize, s->periodogramSymbolSize};
  for (int k = 0; k < 9; ++k) EXPECT_EQ(sizes[k], 100 + k) << k;
  // Nothing was written for these three, and they come out 0, which is also their default.
  EXPECT_EQ(s->omitPlotType, 0);
  EXPECT_EQ(s->legendGrouping, 0);
  EXPECT_EQ(s->legendFlags, 0);
}

TEST(LightcurveSettingsTest, Version20003ConvertsFieldByField) {
  std::vector<unsigned char> f = OldFile(0x20003, 1016);
  const std::size_t o = 4;
  PutText(f, o, "Old");
  Put<double>(f, o + 952, 1.5);
  // In this layout the switches follow the text directly at 912, eight sizes fill 920 to 951, and
  // the range value comes after them at 952.
  const unsigned char shows[] = {0, 1, 0, 1, 0};
  for (std::size_t k = 0; k < 5; ++k) f[o + 912 + k] = shows[k];
  for (int k = 0; k < 8; ++k) Put<std::int32_t>(f, o + 920 + 4 * k, 20 + k);
  Put<std::int32_t>(f, o + 960, 1);  // old scale mode: fixed range
  Put<std::int32_t>(f, o + 964, 2);  // curve colour
  Put<std::int32_t>(f, o + 1000, 1);
  Put<std::int32_t>(f, o + 1004, 2);
  const auto s = DecodeGraphSettings(f);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->customLabel, "Old");
  EXPECT_EQ(s->magFixedRange, 1.5);
  // The test stores none of these three intervals, so the struct's defaults must appear and not
  // the zero bytes of the body.
  EXPECT_EQ(s->magFixedInterval, 0.05);
  EXPECT_EQ(s->timeFixedInterval, 0.5);
  EXPECT_EQ(s->phaseFixedInterval, 0.1);
  EXPECT_EQ(s->showTitle, 0);
  EXPECT_EQ(s->showAxisLabels, 1);
  EXPECT_EQ(s->showTickLabels, 0);
  EXPECT_EQ(s->showNotes, 1);
  EXPECT_EQ(s->showLegend, 0);
  EXPECT_EQ(s->magFixedRangeOn, 1);
  EXPECT_EQ(s->magFixedIntervalOn, 0);
  EXPECT_EQ(s->curveColour, 2);
  EXPECT_EQ(s->labelSource, 1);
  EXPECT_EQ(s->horizontalLines, 2);
  const std::int32_t sizes[] = {s->titleFontSize,  s->tickFontSize,         s->axisFontSize,
                                s->notesFontSize,  s->plotSymbolSize,       s->curveDotSize,
                                s->legendFontSize, s->periodogramSymbolSize};
  for (int k = 0; k < 8; ++k) EXPECT_EQ(sizes[k], 20 + k) << k;
  EXPECT_EQ(s->timeFixedIntervalOn, 0);
  EXPECT_EQ(s->phaseFixedIntervalOn, 0);
}

TEST(LightcurveSettingsTest, CurrentGraphSettingsRoundTripThroughTheFile) {
  varnu::test::ScopedDataDir data;
  LightcurveGraphSettings s;
  s.customLabel = "(1) Ceres";
  s.magFixedRange = 1.25;
  s.timeFixedIntervalOn = 1;
  s.legendGrouping = 3;
  s.legendFlags = kLegendShortLabels | kLegendSymbolMap2;
  s.curveDotSize = 5;
  s.omitPlotType = 1;
  SaveGraphSettings(s);
  const auto bytes = varnu::test::ReadFileBytes(data.path() / "lc_graph_settings.dat");
  ASSERT_EQ(bytes.size(), 4 + kGraphSettingsBytes);
  // Looks at raw offsets as well, because a round trip alone would still pass if encoder and
  // decoder were shifted alike.
  EXPECT_EQ(varnu::test::Get<std::int32_t>(bytes, 4 + 1036), 3);
  EXPECT_EQ(varnu::test::Get<double>(bytes, 4 + 912), 1.25);
  LightcurveGraphSettings back;
  EXPECT_TRUE(LoadGraphSettings(back));
  EXPECT_EQ(back, s);
}

TEST(LightcurveSettingsTest, UnknownVersionsLeaveTheDefaults) {
  varnu::test::ScopedDataDir data;
  LightcurveDisplaySettings d;
  d.invertedAxis = 0;
  d.showErrors = 0;
  d.timeUnit = 3;
  std::vector<unsigned char> f = EncodeDisplaySettings(d);
  // Only the version word is spoilt; the body stays valid, so nothing but the version check can
  // refuse the file.
  Put<std::int32_t>(f, 0, 0x20000);
  varnu::test::WriteFileBytes(data.path() / "settings_lc_magnitude.dat", f);
  LightcurveDisplaySettings read;
  // Neither the default 2 nor the file's 3, so reading 2 afterwards proves that the loader reset
  // the record before it failed.
  read.timeUnit = 5;
  EXPECT_FALSE(LoadDisplaySettings(read));
  EXPECT_EQ(read.invertedAxis, 1);
  EXPECT_EQ(read.showErrors, 1);
  EXPECT_EQ(read.timeUnit, 2);

  SaveLightcurveDisplaySettings(d);
  EXPECT_TRUE(LoadDisplaySettings(read));
  EXPECT_EQ(read, d);

  // No style file exists yet. Unlike the record loaders, this one must keep the caller's value.
  std::int32_t style = kPlotOutlined;
  EXPECT_FALSE(LoadPlotStyle(style));
  EXPECT_EQ(style, kPlotOutlined);
  SavePlotStyle(kPlotPlain);
  EXPECT_TRUE(LoadPlotStyle(style));
  EXPECT_EQ(style, kPlotPlain);

  LightcurveLegendOptions o;
  o.appendUt = 1;
  o.dateFormat = 6;
  SaveLegendOptions(o);
  LightcurveLegendOptions ob;
  EXPECT_TRUE(LoadLegendOptions(ob));
  EXPECT_EQ(ob, o);
}

TEST(LightcurveSettingsTest, TimeUnitFactors) {
  // Units 9 and -1 lie outside the table on either side and count as days, factor 1. The factor
  // for years is 1 / 365.2422.
  const struct {
    std::int32_t unit;
    double factor;
  } cases[] = {{0, 86400}, {1, 1440}, {2, 24}, {3, 1}, {4, 1 / 7.0}, {5, 0.002737909255830788},
               {9, 1},     {-1, 1}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(TimeUnitFactor(c.unit), c.factor) << c.unit;
}

}  // namespace
