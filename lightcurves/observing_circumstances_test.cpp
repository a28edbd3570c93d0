// The observing-circumstances lines of a lightcurve with and without a period result.

#include "lightcurves/observing_circumstances.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// Each triple is phase, pabl, pabb, in that order.
std::vector<PhotoEntry> Entries(std::initializer_list<std::array<double, 3>> values) {
  std::vector<PhotoEntry> out;
  for (const auto& v : values) {
    PhotoEntry e;
    e.phase = v[0];
    e.pabl = v[1];
    e.pabb = v[2];
    out.push_back(e);
  }
  return out;
}

// Skips the header line and cuts the value line at the column widths of the format in
// CircumstancesText, so both must change together. The left padding is stripped; a value wider
// than its column would shift the fields after it.
std::vector<std::string> Fields(const std::string& text) {
  const std::string values = text.substr(text.find("\r\n") + 2);
  std::vector<std::string> out;
  std::size_t at = 0;
  for (const int width : {14, 9, 9, 12, 12, 12, 12}) {
    std::string field = values.substr(at, static_cast<std::size_t>(width));
    field.erase(0, field.find_first_not_of(' '));
    out.push_back(field);
    at += static_cast<std::size_t>(width);
  }
  return out;
}

TEST(ObservingCircumstancesTest, GeometryAndPeriod) {
  const auto entries = Entries({{4.2, 123.0, -2.0}, {7.9, 124.0, -2.8}, {6.1, 123.5, -2.4}});
  std::vector<const PhotoEntry*> points;
  // The pointers refer into entries, which must therefore stay alive and keep its size while
  // points is in use.
  for (const auto& e : entries) points.push_back(&e);
  const std::string none = CircumstancesText(points, std::nullopt);
  EXPECT_EQ(none.substr(0, none.find("\r\n")),
            "        Phase      LPAB     BPAB   Period(h)       P.E.         Amp         A.E.");
  // The longitudes average 123.5, shown as 124, and the latitudes -2.4, shown as -2. Without a
  // period the step is 0, which gives 8 decimals.
  EXPECT_EQ(Fields(none), (std::vector<std::string>{"4.2,7.9", "124", "-2", "0.00000000",
                                                    "0.00000000", "0.0000", "0.0000"}));
  PeriodSearchResult r;
  r.periodDays = 0.25;
  r.stepSize = 0.0001;
  r.periodErrorDays = 0.00002;
  r.amplitude = 0.31234;
  r.residualX100 = 1.5;
  // The step of 0.0001 days is 0.0024 hours, hence 3 decimals. The period error of 0.00002 days is
  // smaller than the step, so the step is shown in its place as 0.002.
  EXPECT_EQ(
      Fields(CircumstancesText(points, r)),
      (std::vector<std::string>{"4.2,7.9", "124", "-2", "6.000", "0.002", "0.3123", "0.0150"}));
  // Two seconds are about 0.00056 hours, hence 4 decimals; the error of 0.001 days is now the
  // larger one and appears as 0.0240.
  r.stepSize = 2.0;
  r.stepUnit = 0;  // seconds
  r.periodErrorDays = 0.001;
  EXPECT_EQ(Fields(CircumstancesText(points, r))[3], "6.0000");
  EXPECT_EQ(Fields(CircumstancesText(points, r))[4], "0.0240");
  EXPECT_EQ(Fields(CircumstancesText({}, std::nullopt)),
            (std::vector<std::string>{"0.0,0.0", "0", "0", "0.00000000", "0.00000000", "0.0000",
                                      "0.0000"}));
  EXPECT_DOUBLE_EQ(PeriodStepDays(1.0, 5), 365.2422);
  EXPECT_EQ(PeriodStepDays(1.0, 6), 0.0);
  EXPECT_EQ(PeriodDecimals(0.9999), 0);
  EXPECT_EQ(PeriodDecimals(0.0024), 3);
}

// Aspect longitudes are averaged on the circle and both aspect angles rounded to the nearest
// degree, negative ones too.
TEST(ObservingCircumstancesTest, AspectMeansAcrossZeroAndNegativeRounding) {
  // A plain mean of 350, 10 and 24 would be 128 and not 8. A mean of 2.5 rounds away from zero to
  // 3, and -0.1 prints as 0 without a sign.
  const struct {
    std::vector<double> pabl, pabb;
    const char *lpab, *bpab;
  } cases[] = {{{359.6, 0.5}, {-2.4, -2.4}, "0", "-2"},
               {{350.0, 10.0, 24.0}, {-2.6, -2.6, -2.6}, "8", "-3"},
               {{358.0, 359.0}, {2.5, 2.5}, "359", "3"},
               {{359.4, 359.8}, {-0.4, 0.2}, "0", "0"},
               {{179.0, 182.0}, {10.0, 12.0}, "181", "11"}};
  for (const auto& c : cases) {
    std::vector<PhotoEntry> entries(c.pabl.size());
    std::vector<const PhotoEntry*> points;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      entries[i].pabl = c.pabl[i];
      entries[i].pabb = c.pabb[i];
      points.push_back(&entries[i]);
    }
    const auto fields = Fields(CircumstancesText(points, std::nullopt));
    EXPECT_EQ(fields[1], c.lpab) << c.pabl.front();
    EXPECT_EQ(fields[2], c.bpab) << c.pabl.front();
  }
}

}  // namespace
