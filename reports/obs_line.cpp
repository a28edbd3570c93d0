#include "reports/obs_line.h"

#include <cstdlib>

std::string FitObsText(std::string_view text, std::size_t capacity) {
  return std::string(text.substr(0, capacity > 0 ? capacity - 1 : 0));
}

const ObsLine* FindObsLineNear(std::int64_t time, double ra, double dec, const ObsLineList& list) {
  for (const ObsLine& line : list) {
    if (std::llabs(line.time - time) <= 5 && std::abs(line.ra - ra) * 3600.0 <= 10.0 &&
        std::abs(line.dec - dec) * 3600.0 <= 10.0)
      return &line;
  }
  return nullptr;
}
