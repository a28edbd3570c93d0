/*
 * Decides which planner rows are shown, how two of them compare under a column, and what text is
 * copied. ReadAltitudeLimits turns six text fields into the limits that PlannerRowShown later
 * applies. The functions share no state beyond the limits struct the caller passes between them.
 */
#include "tools/planner_filter.h"

#include <cstdlib>
#include <iterator>

#include "foundation/printf_text.h"

namespace {

// Degrees by which an entry may overshoot 90; the value is then stored as typed, not clamped.
constexpr double kSlack = 1e-4;
constexpr std::size_t kCopiedMaximum = 1023;

// Both ends count as inside. A minimum above its maximum matches nothing, which hides each row
// that has altitudes.
bool Within(double value, double low, double high) {
  return value >= low && value <= high;
}

}  // namespace

std::optional<std::string> ReadAltitudeLimits(std::span<const std::string, 6> fields,
                                              PlannerAltitudeLimits& limits) {
  // Names and target pointers run in the same order as the fields; one index serves all three.
  static constexpr const char* kNames[] = {"Min moon altitude",   "Max moon altitude",
                                           "Min sun altitude",    "Max sun altitude",
                                           "Min target altitude", "Max target altitude"};
  double* const targets[] = {&limits.minMoon, &limits.maxMoon,   &limits.minSun,
                             &limits.maxSun,  &limits.minTarget, &limits.maxTarget};
  for (std::size_t i = 0; i < fields.size(); ++i) {
    // atof gives 0 for empty or non-numeric text, so such a field becomes a limit of 0 degrees and
    // raises no message.
    const double v = std::atof(fields[i].c_str());
    if (v < -90.0 - kSlack) return PrintfText("[%s] must be >= [%f]", kNames[i], -90.0);
    if (v > 90.0 + kSlack) return PrintfText("[%s] must be <= [%f]", kNames[i], 90.0);
    *targets[i] = v;
  }
  return std::nullopt;
}

bool PlannerRowShown(const PlannerRow& row, bool filterEnabled,
                     const PlannerAltitudeLimits& limits) {
  if (!filterEnabled) return true;
  // Three exact zeros mark a row computed without a site, which has nothing to filter on. One
  // non-zero altitude is enough to make all three tests apply.
  if (row.moonAltitude == 0.0f && row.sunAltitude == 0.0f && row.altitude == 0.0f) return true;
  return Within(row.moonAltitude, limits.minMoon, limits.maxMoon) &&
         Within(row.sunAltitude, limits.minSun, limits.maxSun) &&
         Within(row.altitude, limits.minTarget, limits.maxTarget);
}

int ComparePlannerRows(const PlannerRow& a, const PlannerRow& b, int column) {
  using Value = double (*)(const PlannerRow&);
  // Indexed by column number, so entries must stay in column order. Columns 1 and 2 show the same
  // instant and share a key; the null entry at 5 makes that column compare as equal.
  static constexpr Value kValues[] = {[](const PlannerRow& r) { return double(r.index); },
                                      [](const PlannerRow& r) { return r.time; },
                                      [](const PlannerRow& r) { return r.time; },
                                      [](const PlannerRow& r) { return r.ra; },
                                      [](const PlannerRow& r) { return r.dec; },
                                      nullptr,
                                      [](const PlannerRow& r) { return double(r.rate); },
                                      [](const PlannerRow& r) { return double(r.pa); },
                                      [](const PlannerRow& r) { return double(r.azimuth); },
                                      [](const PlannerRow& r) { return double(r.altitude); },
                                      [](const PlannerRow& r) { return double(r.sunAltitude); },
                                      [](const PlannerRow& r) { return double(r.moonAltitude); }};
  if (column < 0 || column >= static_cast<int>(std::size(kValues)) || !kValues[column]) return 0;
  const double x = kValues[column](a), y = kValues[column](b);
  if (x < y) return -1;
  // Equal keys return 0, leaving the order of ties to the caller's sort.
  return x == y ? 0 : 1;
}

std::string CopiedCoordinates(std::string_view line) {
  const std::size_t open = line.find('[');
  // Text before the bracket, such as a label and time, is dropped first, so the length limit
  // counts from the bracket.
  if (open != std::string_view::npos) line.remove_prefix(open);
  return std::string(line.substr(0, kCopiedMaximum));
}
