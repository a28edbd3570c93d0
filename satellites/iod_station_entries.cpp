#include "satellites/iod_station_entries.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kRovingTolerance = 0.1;  // degrees

double LongitudeGap(double a, double b) {
  a += 180.0;
  b += 180.0;
  return std::min(std::fmod(a - b + 1440.0, 360.0), std::fmod(b - a + 1440.0, 360.0));
}

bool Matches(const IodStationEntry& entry, std::string_view code, double latitude,
             double longitude) {
  if (code != kRovingStationCode) return entry.code == code;
  return LongitudeGap(entry.longitude, longitude) <= kRovingTolerance &&
         std::abs(entry.latitude - latitude) <= kRovingTolerance;
}

}  // namespace

const IodStationEntry* FindIodStationEntry(std::span<const IodStationEntry> entries,
                                           std::string_view code, double latitude,
                                           double longitude) {
  const auto it = std::find_if(entries.begin(), entries.end(), [&](const IodStationEntry& e) {
    return Matches(e, code, latitude, longitude);
  });
  return it == entries.end() ? nullptr : &*it;
}

int IodObjectNumbers::NumberOf(std::string_view permID, std::string_view provID,
                               std::string_view trkSub) {
  for (const IodObjectEntry& e : entries_)
    if (e.permID == permID && e.provID == provID && e.trkSub == trkSub) return e.number;
  const int number = kFirstIodObjectNumber + static_cast<int>(entries_.size());
  entries_.push_back({std::string(permID), std::string(provID), std::string(trkSub), number});
  return number;
}
