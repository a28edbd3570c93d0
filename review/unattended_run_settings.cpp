#include "review/unattended_run_settings.h"

#include <charconv>
#include <string_view>

#include "foundation/key_value_settings.h"

namespace review {

namespace {

// The whole value as a number above 0.
template <class Number>
bool ReadPositive(std::string_view value, Number& into) {
  Number number{};
  const auto end = value.data() + value.size();
  const auto [last, error] = std::from_chars(value.data(), end, number);
  if (error != std::errc() || last != end || !(number > 0)) return false;
  into = number;
  return true;
}

}  // namespace

UnattendedRunSettings LoadUnattendedRunSettings() {
  UnattendedRunSettings settings;
  ReadKeyValueSettings("unattended_runs.txt", "number",
                       [&](std::string_view key, std::string_view value) {
                         if (key == "run_time_limit_seconds")
                           return ReadPositive(value, settings.runTimeLimitSeconds);
                         if (key == "probable_satellite_arcsec_per_min")
                           return ReadPositive(value, settings.probableSatelliteRate);
                         return false;
                       });
  return settings;
}

}  // namespace review
