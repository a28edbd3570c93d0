#include "satellites/plot_sat_settings.h"

#include <gtest/gtest.h>

#include "satellites/plot_sat_control_settings.h"

namespace {

TEST(PlotSatSettings, RecordLayoutAndVersion) {
  PlotSatSettings s;
  s.showShadow = 1;
  s.showLabels = 0;
  s.zoom = 256;
  auto bytes = EncodePlotSatSettings(s);
  ASSERT_EQ(bytes.size(), 20u);
  EXPECT_EQ(bytes[0], 0x0c);
  EXPECT_EQ(bytes[2], 0x02);
  EXPECT_EQ(bytes[4 + 1], 1);   // shadow
  EXPECT_EQ(bytes[4 + 4], 0);   // labels
  EXPECT_EQ(bytes[4 + 8], 7);   // unused, kept at its default
  EXPECT_EQ(bytes[4 + 13], 1);  // 256 little-endian
  const PlotSatSettings back = DecodePlotSatSettings(bytes);
  EXPECT_EQ(back.zoom, 256);
  EXPECT_EQ(back.showShadow, 1);
  bytes[0] = 0x0b;
  EXPECT_EQ(DecodePlotSatSettings(bytes).zoom, 32);
  bytes[0] = 0x0c;
  bytes.resize(19);
  EXPECT_EQ(DecodePlotSatSettings(bytes).showShadow, 0);
}

TEST(PlotSatControlSettings, RecordLayoutDefaultsAndSpeedFactors) {
  PlotSatControlSettings s = DefaultPlotSatControlSettings(1704110400.0);
  EXPECT_EQ(s.startText, "2024-01-01 12:00:00");
  EXPECT_EQ(s.utc, 1);
  EXPECT_EQ(s.durationMinutes, 0);
  EXPECT_EQ(s.viewMode, 100);
  EXPECT_EQ(s.speedCode, 103);
  s.offsetHours = -5;
  s.startNow = 1;
  s.startText = std::string(200, 'x');
  const auto bytes = EncodePlotSatControlSettings(s);
  ASSERT_EQ(bytes.size(), 724u);
  EXPECT_EQ(bytes[4 + 127], 0);  // the text stays terminated
  EXPECT_EQ(bytes[4 + 136], 0xFB);
  EXPECT_EQ(bytes[4 + 696], 1);
  EXPECT_EQ(bytes[4 + 700], 103);
  PlotSatControlSettings back;
  ASSERT_TRUE(DecodePlotSatControlSettings(bytes, back));
  EXPECT_EQ(back.offsetHours, -5);
  EXPECT_EQ(back.startText.size(), 127u);
  auto other = bytes;
  other[0] = 1;
  EXPECT_FALSE(DecodePlotSatControlSettings(other, back));
  struct Case {
    int code, factor;
  } cases[] = {{99, 0},  {100, -5}, {101, -2}, {102, -1}, {103, 0},
               {104, 1}, {105, 2},  {106, 5},  {107, 0}};
  for (const Case& c : cases) EXPECT_EQ(AnimationSpeedFactor(c.code), c.factor) << c.code;
}

}  // namespace
