#include "astrometry/img_stats_plots.h"

#include <algorithm>
#include <array>

namespace {

bool MeasurableWidth(const StarStatRecord& r) {
  return r.snrPeak >= 1.5 && r.fwhm >= 0.25 && r.fwhm <= 8.0;
}

constexpr ImgStatsAxisEnd Computed(double add) {
  return {true, add};
}
constexpr ImgStatsAxisEnd Fixed(double value) {
  return {false, value};
}

using R = StarStatRecord;

const std::array<ImgStatsPlot, 6> kPlots = {{
    {33055, "SNR vs Mag", "Mag", "SNR", &R::tMag, &R::snrObject, nullptr, Computed(2), Computed(10),
     10, 1.0, 10, 0, 1},
    {33056, "MaxRes vs Mag", "Mag", "MaxRes", &R::tMag, &R::maxRes, nullptr, Computed(2),
     Computed(2), 10, 10.0, 1, 1, 1},
    {33057, "SNR vs MaxRes", "MaxRes", "SNR", &R::maxRes, &R::snrObject, nullptr, Computed(2),
     Computed(10), 10, 1.0, 10, 0, 1},
    {33058, "Mag vs FWHM", "FWHM", "Mag", &R::fwhm, &R::tMag, MeasurableWidth, Computed(2),
     Computed(2), 10, 10.0, 1, 0, 0},
    {33059, "SNR vs MagErr", "MagErr", "SNR", &R::adMag, &R::snrObject, nullptr, Fixed(1),
     Computed(10), 10, 1.0, 10, 0, 1},
    {33060, "T vs C mag", "Computed Mag", "True Mag", &R::cMag, &R::tMag, nullptr, Fixed(24),
     Computed(24), 1, 1.0, 10, 0, 1},
}};

}  // namespace

std::span<const ImgStatsPlot> ImgStatsPlots() {
  return kPlots;
}

const ImgStatsPlot* FindImgStatsPlot(int command) {
  const auto it = std::find_if(kPlots.begin(), kPlots.end(),
                               [command](const ImgStatsPlot& p) { return p.command == command; });
  return it == kPlots.end() ? nullptr : &*it;
}

std::vector<std::pair<double, double>> ImgStatsPlotPoints(const ImgStatsPlot& plot,
                                                          std::span<const StarStatRecord> records) {
  std::vector<std::pair<double, double>> points;
  for (const StarStatRecord& r : records)
    if (!plot.keep || plot.keep(r)) points.emplace_back(r.*plot.x, r.*plot.y);
  return points;
}
