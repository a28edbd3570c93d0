#pragma once
// What the star match alignment builds once from the reference frame and every image reads:
// its polygon stars and star map, its full star list in a grid, its polygons filed by shape,
// the refined-position cache and the Lanczos table.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "astrometry/polygon_candidates.h"
#include "astrometry/star_grid.h"
#include "astrometry/star_measurement.h"
#include "astrometry/star_polygon.h"
#include "astrometry/transform_choice.h"
#include "improc/pixel_frame.h"

struct Align2Run {
  // The reference pixels must outlive the run.
  explicit Align2Run(const PixelFrame& referencePixels)
      : reference(referencePixels), cache(referencePixels) {}
  Align2Run(const Align2Run&) = delete;
  Align2Run& operator=(const Align2Run&) = delete;

  PixelFrame reference;
  std::vector<StarMeasurement> polygonStars;
  std::vector<std::int16_t> starMap;
  std::vector<StarMeasurement> fullStars;
  std::optional<StarGrid> grid;  // over fullStars
  std::vector<StarPolygon> polygons;
  std::optional<PolygonHashTable> table;  // over polygons
  StarPositionCache cache;                // shared by the workers, locks itself
  std::vector<float> lanczosTable;        // empty unless a Lanczos kernel resamples
  std::int32_t lanczosOrder = -1;
};

// Every star's transformed position: its own position for reference stars.
void KeepOwnPositions(std::span<StarMeasurement> stars);
// A grid of the stars by transformed position, with every star's neighbour descriptor.
StarGrid DescribeStars(std::span<StarMeasurement> stars, std::int32_t width, std::int32_t height);

class ImgFrame;
class RunStatusPort;
struct SkyBackgroundSettings;

// One progress-log line, formatted.
void Align2Log(const RunStatusPort& status, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// Room for the extractor's working image at the factor; none at factor 1.
std::vector<std::uint16_t> DownsampleRoom(std::int32_t width, std::int32_t height,
                                          std::int32_t factor);
// Stars of pixels (the carrier's size), brightest first, at most limit + 1; the small aperture
// and the peak detector only at full resolution.
std::vector<StarMeasurement> ExtractAlignStars(const SkyBackgroundSettings& sky, ImgFrame& carrier,
                                               std::span<const std::uint16_t> pixels,
                                               std::int32_t limit, std::int32_t factor,
                                               std::span<std::uint16_t> downsampled);
// Every triangle of the stars whose longest side lies within the limits, thinned to about
// maxPolygons.
std::vector<StarPolygon> AlignPolygons(std::span<StarMeasurement> stars, LongestSideLimits limits,
                                       std::size_t maxPolygons);
