#include "viewer/sky_coverage_plot.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
constexpr double kEclipticAmplitude = 0.2611111111111111;  // 23.5 / 90 of half the height
constexpr double kPoleRa = 192.859508;
constexpr double kPoleDec = 27.128336;
constexpr double kAscendingNode = 32.932;

int Rounded(double value) {
  return static_cast<int>(value + 0.5);
}

}  // namespace

SkyPlotArea SkyCoveragePlotArea(int controlWidth, int controlHeight,
                                const SkyPlotMargins& margins) {
  return {margins.left, margins.top, controlWidth - margins.left - margins.right,
          controlHeight - margins.top - margins.bottom};
}

SkyPlotPoint SkyToPlot(const SkyPlotArea& area, double ra, double dec) {
  return {area.left + (360.0 - ra) / 360.0 * area.width,
          area.top + area.height - (dec + 90.0) / 180.0 * area.height};
}

SkyPixel SkyToPixel(const SkyPlotArea& area, double ra, double dec) {
  const SkyPlotPoint p = SkyToPlot(area, ra, dec);
  return {Rounded(p.x), Rounded(p.y)};
}

SkyPosition PlotToSky(const SkyPlotArea& area, double x, double y) {
  return {360.0 - (x - area.left) / area.width * 360.0,
          -((y - area.top) / area.height * 180.0 - 90.0)};
}

bool IsInsidePlot(const SkyPlotArea& area, int x, int y) {
  return area.width > 0 && area.height > 0 && x >= area.left && x <= area.left + area.width &&
         y >= area.top && y <= area.top + area.height;
}

SkyPosition GalacticPlaneAt(double l) {
  const double a = (l - kAscendingNode) * kDegree;
  const double dec = std::asin(std::sin(a) * std::cos(kPoleDec * kDegree));
  const double ra =
      std::atan2(std::cos(a), -std::sin(a) * std::sin(kPoleDec * kDegree)) / kDegree + kPoleRa;
  const double wrapped = std::fmod(ra, 360.0);
  return {wrapped < 0.0 ? wrapped + 360.0 : wrapped, dec / kDegree};
}

std::vector<SkyPixel> EclipticLine(const SkyPlotArea& area) {
  std::vector<SkyPixel> points;
  for (int u = 0; u < area.width; ++u) {
    const double angle = static_cast<double>(u) / area.width * 360.0 * kDegree;
    points.push_back(
        {area.left + u, Rounded(area.top + area.height / 2.0 +
                                std::sin(angle) * kEclipticAmplitude * area.height / 2.0)});
  }
  return points;
}

std::vector<SkyPlotSegment> GalacticPlaneSegments(const SkyPlotArea& area) {
  std::vector<SkyPlotSegment> segments;
  std::optional<SkyPixel> previous;
  for (int u = 0; u < area.width; ++u) {
    const SkyPosition p = GalacticPlaneAt(static_cast<double>(u) / area.width * 360.0);
    const SkyPixel point = SkyToPixel(area, p.ra, p.dec);
    if (previous && 2 * std::abs(point.x - previous->x) < area.width &&
        2 * std::abs(point.y - previous->y) < area.height)
      segments.push_back({*previous, point});
    previous = point;
  }
  return segments;
}

std::vector<SkyFootprint> CoverageFootprints(const CoverageDatasets& list) {
  std::vector<SkyFootprint> footprints;
  for (std::size_t i = 0; i < list.datasets.size(); ++i) {
    const CoverageDataset& d = list.datasets[i];
    if (d.ra && d.dec) footprints.push_back({*d.ra, *d.dec, static_cast<int>(i) == list.current});
  }
  return footprints;
}
