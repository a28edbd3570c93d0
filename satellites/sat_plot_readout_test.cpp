#include "satellites/sat_plot_readout.h"

#include <gtest/gtest.h>

#include "foundation/time_conversions.h"

namespace {

TEST(SatPlotReadout, RightAscensionAndDeclinationTexts) {
  struct Case {
    double ra;
    const char* text;
  } ras[] = {{0, "00 00 00.00"},
             {15, "01 00 00.00"},
             {-15, "23 00 00.00"},
             {359.99999999, "00 00 00.00"},
             {83.63308, "05 34 31.94"}};
  for (const Case& c : ras) EXPECT_EQ(ReadoutRa(c.ra), c.text) << c.ra;
  struct DecCase {
    double dec;
    const char* text;
  } decs[] = {{0, "+00 00 00.0"},
              {-0.5, "-00 30 00.0"},
              {22.0145, "+22 00 52.2"},
              {-89.99999, "-90 00 00.0"}};
  for (const DecCase& c : decs) EXPECT_EQ(ReadoutDec(c.dec), c.text) << c.dec;
}

TEST(SatPlotReadout, EtaSignAndUnits) {
  const double now = MakeTime64Utc(2024, 1, 1, 12, 0, 0);
  struct Case {
    double delta;
    const char* line;
  } cases[] = {{59.99, "ETA=[+59.99] seconds"}, {60, "ETA=[+1.00] minutes"},
               {-30, "ETA=[-30.00] seconds"},   {3599, "ETA=[+59.98] minutes"},
               {3600, "ETA=[+1.000] hours"},    {-7200, "ETA=[-2.000] hours"}};
  for (const Case& c : cases) {
    const std::string text = ReadoutEta(now + c.delta, now + 0.7, "ISS");
    EXPECT_NE(text.find(c.line), std::string::npos) << c.delta << ": " << text;
  }
  EXPECT_EQ(ReadoutEta(now + 61.5, now, "ISS"),
            "ETA=[2024-01-01]\r\nETA=[12:01:01] UTC\r\nETA=[+1.02] minutes\r\nTgt=[ISS]");
}

TEST(SatPlotReadout, TargetAltitudeOverTheEllipsoid) {
  EXPECT_NEAR(TargetAltitude(6778.137, 0, 0, 0), 400.0, 1e-9);
  EXPECT_NEAR(TargetAltitude(0, 0, 6756.752, 90), 400.0, 1e-6);
}

}  // namespace
