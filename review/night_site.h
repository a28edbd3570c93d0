#pragma once
// The observing site a night was measured from, as its done.txt carries it: an observatory's
// unique id is only unique within one data folder, so the site itself travels with the night.

#include <optional>
#include <string>
#include <string_view>

#include "reports/observatory.h"

namespace review {

struct NightSite {
  std::string code;
  double eastLongitude = 0.0;  // degrees, -180 to 360
  double northLatitude = 0.0;  // degrees
  double height = 0.0;         // metres
};

NightSite SiteOf(const Observatory& observatory);
// The same code and place: within 1e-5 degrees and half a metre.
bool IsSameSite(const NightSite& site, const Observatory& observatory);
// "G96 at 60.0000 E, 40.0000 N, 500 m"
std::string SiteText(const NightSite& site);

// The site's lines of a done file, each ending in "\r\n".
std::string NightSiteLines(const NightSite& site);

// The parts a done file's lines gave; a site only once all four came.
struct NightSiteReader {
  std::optional<std::string> code;
  std::optional<double> eastLongitude, northLatitude, height;

  // True when key is one of the site's keys.
  bool Read(std::string_view key, std::string_view value);
  std::optional<NightSite> Site() const;
};

}  // namespace review
