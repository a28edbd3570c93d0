/*
 * Supplies the steps that the reference preparation and the per-image alignment share, so that
 * stars and triangles on both sides are produced by the same rules. Stars are extracted, given
 * transformed positions and described in a grid, while triangles are built from them and thinned.
 * The log helper formats the lines for both.
 */
#include "astrometry/align2_run.h"

#include <cstdarg>
#include <cstdio>

#include "astrometry/align2_engine.h"
#include "astrometry/block_average.h"
#include "astrometry/internal_star_extractor.h"
#include "imagemodel/img_frame.h"
#include "improc/progress_log.h"

void KeepOwnPositions(std::span<StarMeasurement> stars) {
  for (StarMeasurement& s : stars) {
    s.transformedX = s.x;
    s.transformedY = s.y;
  }
}

StarGrid DescribeStars(std::span<StarMeasurement> stars, std::int32_t width, std::int32_t height) {
  StarGrid grid(stars, width, height);
  // A second pass, because the descriptor concerns a star's neighbours and the grid must already
  // hold them all.
  for (StarMeasurement& s : stars) grid.ComputeDescriptor(s);
  return grid;
}

void Align2Log(const RunStatusPort& status, const char* format, ...) {
  // Longer lines are cut to 511 characters plus the terminator.
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  SendProgressLog(status, text, 0);
}

std::vector<std::uint16_t> DownsampleRoom(std::int32_t width, std::int32_t height,
                                          std::int32_t factor) {
  if (factor < 2) return {};
  const BlockImageSize size = BlockAveragedSize(width, height, factor);
  // Both sides are widened before multiplying, so the product is not limited to 32 bits.
  return std::vector<std::uint16_t>(static_cast<std::size_t>(size.width) *
                                    static_cast<std::size_t>(size.height));
}

std::vector<StarMeasurement> ExtractAlignStars(const SkyBackgroundSettings& sky, ImgFrame& carrier,
                                               std::span<const std::uint16_t> pixels,
                                               std::int32_t limit, std::int32_t factor,
                                               std::span<std::uint16_t> downsampled) {
  InternalExtractorOptions options;
  options.limit = limit;
  options.factor = factor;
  options.fullResolutionOptions = factor == 1;
  options.peakDetector = factor == 1;
  options.sky = sky;
  return ExtractStarsInternal(carrier.engine(), pixels, carrier.width(), carrier.height(),
                              downsampled, options);
}

std::vector<StarPolygon> AlignPolygons(std::span<StarMeasurement> stars, LongestSideLimits limits,
                                       std::size_t maxPolygons) {
  // The full list exists before it is thinned: 105 stars can form up to 187460 triangles, well
  // above the default cap of 75000.
  std::vector<StarPolygon> polygons = BuildTrianglePolygons(stars, limits);
  ThinPolygons(polygons, maxPolygons);
  return polygons;
}
