#pragma once
// The geometry of the all-sky coverage plot: right ascension and declination to plot pixels and
// back, the ecliptic and galactic-plane lines, the footprints of the datasets and the click test.

#include <optional>
#include <span>
#include <vector>

#include "imagemodel/wcs_solution.h"

// One dataset as the plot sees it: its field centre in degrees, where known.
struct CoverageDataset {
  std::optional<double> ra, dec;
};

// The datasets to plot and the index of the current one (-1 for none).
struct CoverageDatasets {
  std::vector<CoverageDataset> datasets;
  int current = -1;
};

struct SkyFootprint {
  double ra = 0.0, dec = 0.0;  // degrees
  bool highlighted = false;
};

struct SkyPlotPoint {
  double x = 0.0, y = 0.0;
};

struct SkyPixel {
  int x = 0, y = 0;
  bool operator==(const SkyPixel&) const = default;
};

struct SkyPlotSegment {
  SkyPixel from, to;
};

struct SkyPlotMargins {
  int top = 12, bottom = 48, left = 66, right = 12;
};

// The plot area inside a control: its top-left corner and its size.
struct SkyPlotArea {
  int left = 0, top = 0, width = 0, height = 0;
};

SkyPlotArea SkyCoveragePlotArea(int controlWidth, int controlHeight,
                                const SkyPlotMargins& margins = {});

// Right ascension grows to the left (0 h at the right edge), declination upwards.
SkyPlotPoint SkyToPlot(const SkyPlotArea& area, double ra, double dec);
SkyPixel SkyToPixel(const SkyPlotArea& area, double ra, double dec);
SkyPosition PlotToSky(const SkyPlotArea& area, double x, double y);
// Edges included; never for an empty area.
bool IsInsidePlot(const SkyPlotArea& area, int x, int y);

// The equatorial position of galactic longitude l (degrees) on the galactic equator.
SkyPosition GalacticPlaneAt(double l);

// One point per pixel column of the plot: a sine of 23.5 degrees' amplitude.
std::vector<SkyPixel> EclipticLine(const SkyPlotArea& area);
// The galactic plane, one point per pixel column of longitude; neighbours are joined only when
// they lie closer than half the plot's width and height, so the line does not cross the plot
// where it wraps.
std::vector<SkyPlotSegment> GalacticPlaneSegments(const SkyPlotArea& area);

// One footprint per dataset with both coordinates, highlighted for the current dataset.
std::vector<SkyFootprint> CoverageFootprints(const CoverageDatasets& list);
