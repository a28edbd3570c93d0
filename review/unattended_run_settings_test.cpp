#include "review/unattended_run_settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/test_support.h"

namespace {

TEST(UnattendedRunSettingsTest, ReadsBothKeysAndNamesAValueItCannotTake) {
  struct Case {
    const char* file;
    int seconds;
    double rate;
    bool named;  // on standard error
  };
  const Case cases[] = {
      {"", 21600, 300.0, false},
      {"probable_satellite_arcsec_per_min=450.5\nrun_time_limit_seconds=60\n", 60, 450.5, false},
      {"probable_satellite_arcsec_per_min = 120 # near-Earth survey\n", 21600, 120.0, false},
      {"probable_satellite_arcsec_per_min=0\n", 21600, 300.0, true},
      {"probable_satellite_arcsec_per_min=fast\n", 21600, 300.0, true},
      {"run_time_limit_seconds=1.5\n", 21600, 300.0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    varnu::test::ScopedDataDir data;
    std::ofstream(data.path() / "unattended_runs.txt") << c.file;
    testing::internal::CaptureStderr();
    const review::UnattendedRunSettings settings = review::LoadUnattendedRunSettings();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(settings.runTimeLimitSeconds, c.seconds);
    EXPECT_EQ(settings.probableSatelliteRate, c.rate);
    EXPECT_EQ(said.find("not read") != std::string::npos, c.named) << said;
  }
}

}  // namespace
