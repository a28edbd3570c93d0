#pragma once
// The catalog stars around an object that can be measured on the star image: within a radius
// on the sky, 15 pixels inside the frame, nearest first, each centroided on its brightest pixel.

#include <cstddef>
#include <cstdint>

#include "astrometry/star_catalog.h"
#include "imagemodel/wcs_solution.h"
#include "improc/pixel_frame.h"

inline constexpr std::size_t kMaxReferenceStars = 151;
inline constexpr double kAstrometryStarRadius = 900.0;   // arcseconds
inline constexpr double kComparisonStarRadius = 3600.0;  // arcseconds

// The slots of CatalogStar::measured that a measurement fills.
inline constexpr int kMeasuredDistance = 0;  // arcseconds from the object
inline constexpr int kMeasuredFlux = 1;
inline constexpr int kMeasuredFluxDifference = 2;  // from the object's flux
inline constexpr int kMeasuredCentroidX = 3;
inline constexpr int kMeasuredCentroidY = 4;

// Where a star's pixel lies: x + 0.5 and y + 0.5 truncated.
struct RoundedPixel {
  std::int32_t x = 0;
  std::int32_t y = 0;
};
RoundedPixel RoundPixel(PixelPosition p);

// Stars closer than 0.5" are taken for the object itself. The chosen stars keep their distance,
// centroid and brightest pixel in their own records; at most kMaxReferenceStars.
CatalogStarRefs SelectReferenceStars(const PixelFrame& starImage, const WCSSolution& solution,
                                     std::int32_t width, std::int32_t height, std::int32_t xLimit,
                                     std::int32_t yLimit, const CatalogStarRefs& stars, double ra,
                                     double dec, double radius);

// Nearest first by the stored distance.
bool CompareStarsByDistance(const CatalogStar* a, const CatalogStar* b);
