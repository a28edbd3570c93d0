/*
 * Judges a provisional designation by its leading characters alone and hands out consecutive
 * numbered names.
 */
#include "review/track_observation_designations.h"

#include <cctype>
#include <random>

#include "foundation/printf_text.h"

namespace {

// The caller must have checked the length, as the characters are indexed without a bounds test.
bool DigitsAt(std::string_view text, std::size_t from, std::size_t count) {
  for (std::size_t i = from; i < from + count; ++i)
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  return true;
}

std::int32_t RandomStart() {
  std::mt19937 random(std::random_device{}());
  return std::uniform_int_distribution<std::int32_t>(0, 9999)(random);
}

}  // namespace

std::string AutomaticProvisionalId(std::string_view p) {
  if (p.size() < 6) return {};
  const bool year = DigitsAt(p, 0, 4) && p[4] == ' ';
  const bool comet = p.size() >= 8 && p[1] == '/' && DigitsAt(p, 2, 4) && p[6] == ' ';
  return year || comet ? std::string(p) : std::string();
}

TrkSubCounter::TrkSubCounter() : next_(RandomStart()) {}

std::string TrkSubCounter::Next() {
  // Four digits are a minimum width, so TR9999 is followed by TR10000.
  return PrintfText("TR%04i", next_++);
}
