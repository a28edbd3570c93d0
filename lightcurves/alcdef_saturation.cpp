/*
 * Reads a saturation level, counts the points whose target peak reaches it, and words a question
 * about writing them. The count runs over all sets and also keeps the highest peak and the
 * earliest date for that question.
 */
#include "lightcurves/alcdef_saturation.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "foundation/printf_text.h"

std::optional<int> ReadAlcdefSaturationLevel(std::string_view text, std::string& refusal) {
  int level = 0;
  // The number must fill the whole text, so "50 " or "+50" is refused.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), level);
  if (error != std::errc() || end != text.data() + text.size() || level < 1 ||
      level > kDefaultSaturationLevel) {
    refusal = PrintfText("'Saturation level' must be a whole number of ADU from 1 to %i",
                         kDefaultSaturationLevel);
    return std::nullopt;
  }
  return level;
}

AlcdefSaturation AlcdefSaturatedPoints(const PhotoSetList& sets, int level) {
  AlcdefSaturation found;
  double first = std::numeric_limits<double>::infinity();
  for (const auto& set : sets) {
    if (!set) continue;
    for (const auto& entry : set->entries) {
      ++found.points;
      // A missing record or a peak of 0 still counts as a point, but not as a saturated one.
      if (!entry->obsRecord || entry->obsRecord->peak == 0 || entry->obsRecord->peak < level)
        continue;
      ++found.saturated;
      found.highest = std::max<int>(found.highest, entry->obsRecord->peak);
      // Compared by date because sets may be in any order.
      if (entry->jd < first) {
        first = entry->jd;
        found.firstDate = FieldText(entry->dateText);
      }
    }
  }
  return found;
}

std::string AlcdefSaturationQuestion(const AlcdefSaturation& found, int level) {
  return PrintfText(
      "The target's peak reaches the saturation level of %i ADU on %i of the %i points (up to "
      "%i ADU), the first at %s: their magnitudes read too faint.\r\n\r\nWrite the file with "
      "them?",
      level, found.saturated, found.points, found.highest, found.firstDate.c_str());
}
