#include "photometry/comet_cobs_defaults.h"

#include <gtest/gtest.h>

#include <map>

namespace {

TEST(CobsDefaultsTest, NameAndComaTexts) {
  const std::pair<const char*, const char*> names[] = {
      {"C/2019 Y4 (ATLAS)", "C/2019 Y4"},
      {"C/2019(x)", "C/2019(x)"},
      {"  29P  ", "29P"},
      {"(ATLAS)", "(ATLAS)"},
  };
  for (const auto& [in, out] : names) EXPECT_EQ(CobsCometName(in), out) << in;
  const std::pair<double, const char*> comae[] = {
      {0.35, "0.35"}, {12.34, "12.3"}, {25.6, "26"}, {0.5, "0.5"}, {19.96, "20.0"}};
  for (const auto& [in, out] : comae) EXPECT_EQ(CobsComaDiameterText(in), out) << in;
}

// One measurement through the ICQ choices: every member the table proposes, and the tail's three
// ranges.
TEST(CobsDefaultsTest, MembersOfAMeasurement) {
  IcqLineInputs m;
  m.observationTime = 1766106123.75;  // 2025-12-19 01:02:03.75 UTC
  m.cometMagnitude = 11.66;
  m.cometMagnitudeError = 0.004;
  m.comaDiameter = 3.21;
  m.referenceStarMagnitude = 12.04;
  m.cometExposure = 239.6;
  m.frameCount = 4;
  m.cometAltitude = 42.26;
  m.catalog = {"GA", 'Z'};
  m.imageCorrection = 5;
  m.site = IcqSite{"Hill", "C51", 0.356, 7};
  m.scale = 1.234;
  m.tail = IcqTail{0.1, 271};
  CometIcqSettings icq;
  icq.observerCode = "ABC";
  icq.method = "Bx";
  icq.includeLocation = true;
  icq.includeAltitude = true;
  const auto list = CobsDefaultsFromMeasurement(m, "C/2019 Y4 (ATLAS)", icq);
  const std::map<std::string, std::string> d(list.begin(), list.end());
  EXPECT_EQ(d.size(), list.size());
  const std::map<std::string, std::string> expected = {{"obs_type", "C"},
                                                       {"comet_name", "C/2019 Y4"},
                                                       {"observer_icq", "ABC"},
                                                       {"obs_date", "2025 12 19 01:02:03"},
                                                       {"obs_location", "Hill (MPC C51)"},
                                                       {"obs_magnitude", "11.7"},
                                                       {"obs_method", "B"},
                                                       {"ref_catalog", "GA"},
                                                       {"inst_aperture", " 35.6"},
                                                       {"inst_type", "L"},
                                                       {"inst_ratio", "7"},
                                                       {"inst_power", "240"},
                                                       {"coma_diameter", "3.2"},
                                                       {"phot_aper_size", "3.2"},
                                                       {"phot_aper_shape", "C"},
                                                       {"phot_aper_unit", "m"},
                                                       {"cam_type", "ZMP"},
                                                       {"chip_type", "IMX"},
                                                       {"software", "VRN"},
                                                       {"img_corr", "5"},
                                                       {"obs_pub", "U"},
                                                       {"img_num", "4"},
                                                       {"img_coadd", "*"},
                                                       {"mag_error", "0.01"},
                                                       {"comp_star_mag", "12.0"},
                                                       {"pix_size_x", "1.2"},
                                                       {"pix_size_y", "1.2"},
                                                       {"pix_size_unit", "s"},
                                                       {"obs_comment", "Comet Alt. 42.3"},
                                                       {"tail_length", "6.0"},
                                                       {"tail_length_unit", "s"},
                                                       {"tail_pa", "271"}};
  EXPECT_EQ(d, expected);

  icq.autoMethod = true;
  icq.includeLocation = icq.includeAltitude = false;
  m.frameCount = 1;
  m.tail = IcqTail{120.0, 5};
  auto other = CobsDefaultsFromMeasurement(m, "29P", icq);
  std::map<std::string, std::string> o(other.begin(), other.end());
  EXPECT_EQ(o["obs_method"], "Z");
  EXPECT_EQ(o["obs_location"], "");
  EXPECT_EQ(o["obs_comment"], "");
  EXPECT_EQ(o["img_coadd"], "");
  EXPECT_EQ(o["tail_length"], "2.00");
  EXPECT_EQ(o["tail_length_unit"], "d");
  m.tail = IcqTail{45.0, 5};
  other = CobsDefaultsFromMeasurement(m, "29P", icq);
  o = {other.begin(), other.end()};
  EXPECT_EQ(o["tail_length"], "45.0");
  EXPECT_EQ(o["tail_length_unit"], "m");
  m.tail.reset();
  other = CobsDefaultsFromMeasurement(m, "29P", icq);
  o = {other.begin(), other.end()};
  EXPECT_EQ(o["tail_length"] + o["tail_length_unit"] + o["tail_pa"], "");
}

}  // namespace
