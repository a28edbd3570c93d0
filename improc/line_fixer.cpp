#include "improc/line_fixer.h"

void FixLines(const LineFixerSettings&, std::span<std::uint16_t>, std::span<std::uint16_t>, int,
              int, int) {}

int IsLineDeviant(const LineFixerSettings&, std::span<const std::uint16_t>, int, int, bool, int,
                  int) {
  return 0;
}
