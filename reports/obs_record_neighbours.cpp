#include "reports/obs_record_neighbours.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kNearPixels = 60.0;
constexpr double kNearSeconds = 43200.0;

struct Entry {
  const ObsRecord* record;
  double seconds;
  double pixels;
};

double MidTime(const ObsRecord& r) {
  return (r.timeFirst + r.timeLast) / 2.0;
}

}  // namespace

const ObsRecord* ListNeighbours(const ObsRecord& record,
                                std::span<const ObsRecord* const> records) {
  std::vector<Entry> entries;
  for (const ObsRecord* other : records) {
    if (!other || other == &record) continue;
    entries.push_back({other, std::fabs(MidTime(*other) - MidTime(record)),
                       std::hypot(other->x - record.x, other->y - record.y)});
  }
  if (entries.empty()) return nullptr;
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return a.seconds < b.seconds; });
  const ObsRecord* chosen = entries.front().record;
  for (const Entry& e : entries) {
    if (e.pixels >= kNearPixels || e.seconds >= kNearSeconds) break;
    chosen = e.record;
  }
  return chosen;
}
