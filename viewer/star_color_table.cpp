/*
 * Fills the star colour table from a fixed list of colours and looks colours up by the nearest
 * (B-V).
 */
#include "viewer/star_color_table.h"

#include <array>

namespace {

constexpr int kFirstBvHundredths = -40;
constexpr int kStepHundredths = 5;

// The position in the list sets the (B-V), so order matters: entry 0 is -0.40 and entry 48 is (-40
// + 5 * 48) / 100 = 2.00.
constexpr std::array<std::uint32_t, 49> kColors = {
    0x9BB2FF, 0x9EB5FF, 0xA3B9FF, 0xAABFFF, 0xB2C5FF, 0xBBCCFF, 0xC4D2FF, 0xCCD8FF, 0xD3DDFF,
    0xDAE2FF, 0xDFE5FF, 0xE4E9FF, 0xE9ECFF, 0xEEEFFF, 0xF3F2FF, 0xF8F6FF, 0xFEF9FF, 0xFFF9FB,
    0xFFF7F5, 0xFFF5EF, 0xFFF3EA, 0xFFF1E5, 0xFFEFE0, 0xFFEDDB, 0xFFEBD6, 0xFFE9D2, 0xFFE8CE,
    0xFFE6CA, 0xFFE5C6, 0xFFE3C3, 0xFFE2BF, 0xFFE0BB, 0xFFDFB8, 0xFFDDB4, 0xFFDBB0, 0xFFDAAD,
    0xFFD8A9, 0xFFD6A5, 0xFFD5A1, 0xFFD29C, 0xFFD096, 0xFFCC8F, 0xFFC885, 0xFFC178, 0xFFB765,
    0xFFA94B, 0xFF9523, 0xFF7B00, 0xFF5200,
};

}  // namespace

void StarColorTable::Build() {
  entries_.clear();
  entries_.reserve(kColors.size());
  for (std::size_t i = 0; i < kColors.size(); ++i) {
    // Counting in whole hundredths keeps rounding errors from adding up over the steps.
    const int hundredths = kFirstBvHundredths + kStepHundredths * static_cast<int>(i);
    entries_.push_back({hundredths / 100.0, kColors[i]});
  }
}

std::uint32_t StarColorTable::ColorOf(double bv) const {
  const auto index = NearestBvEntry(Entries(), bv);
  return index ? entries_[*index].rgb : 0u;
}
