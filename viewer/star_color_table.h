#pragma once
// The band of star colours by colour index (B-V), from -0.40 to +2.00 in steps of 0.05, and the
// nearest-entry lookup that every reader of the table and of similar (B-V) tables uses.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

struct StarColorEntry {
  double bv = 0.0;
  std::uint32_t rgb = 0;  // 0xRRGGBB
};

// The index of the entry whose (B-V) lies nearest to bv, the earlier one on equal differences;
// none for an empty table.
template <class Entry>
std::optional<std::size_t> NearestBvEntry(std::span<const Entry> entries, double bv) {
  std::optional<std::size_t> best;
  double bestDifference = 0.0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const double difference = std::fabs(bv - entries[i].bv);
    if (!best || difference < bestDifference) {
      best = i;
      bestDifference = difference;
    }
  }
  return best;
}

class StarColorTable {
 public:
  void Build();
  void Clear() { entries_.clear(); }
  std::span<const StarColorEntry> Entries() const { return entries_; }
  // The colour of the nearest entry; 0 (black) for an empty table.
  std::uint32_t ColorOf(double bv) const;

 private:
  std::vector<StarColorEntry> entries_;
};
