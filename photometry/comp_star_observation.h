#pragma once
// Generate Data's measurement of the active comparison stars on one frame, each star measured as
// a target is: centroided on the frame, placed by the local plate fit and given its magnitude by
// the other active stars measured on the same frame (check stars and stars off the frame left
// out). A frame with its own plate solution is measured through it, else through the first
// frame's on the first frame's median stack.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "astrometry/star_catalog.h"
#include "imagemodel/wcs_solution.h"
#include "improc/pixel_frame.h"
#include "photometry/comp_star_list.h"
#include "reports/obs_record.h"
#include "reports/observation_context.h"

struct CompStarFrameInputs {
  const ObservationContext* context = nullptr;  // none: no records
  const StarCatalog* catalog = nullptr;         // its settings and bands
  CatalogStarRefs* referenceStars = nullptr;    // the thread's own copies of the usable stars
  PixelFrame medianStack;                       // of the first frame
  PixelFrame pixels;                            // of this frame
  std::optional<WCSSolution> ownSolution;       // this frame's, when it is plate-solved
  std::int32_t searchRadius = 2;                // of the star centroids
  std::int32_t frameIndex = 0;
  double time = 0.0;  // seconds since 1970
  double exposure = 0.0;
};

// The record of one star at an integer pixel of the frame; nothing without an observation
// context. A failed step leaves position, magnitude, uncertainties, flux, SNR and reference
// count 0.
std::optional<ObsRecord> CreateCompStarObservation(const CompStarFrameInputs& in,
                                                   const CatalogStarRefs& compSet, std::int32_t x,
                                                   std::int32_t y);

// One record per star in list order (all none without an observation context).
std::vector<std::optional<ObsRecord>> MeasureCompStarFrame(const CompStarFrameInputs& in,
                                                           std::span<const ComparisonEntry> stars);
