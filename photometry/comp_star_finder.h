#pragma once
// The comparison star finder: every photometry star of the catalog measured on the first frame,
// its visibility over the frames, the interquartile fence on catalog minus instrumental
// magnitude, the selection settings and the straight-line fit of catalog on instrumental
// magnitude.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "astrometry/aperture_measurement.h"
#include "astrometry/catalog_star.h"
#include "imagemodel/wcs_solution.h"
#include "improc/pixel_frame.h"
#include "improc/sky_background_settings.h"

class StarColorTable;

inline constexpr std::int32_t kCompStarFinderVersion = 0x20003;
inline constexpr std::string_view kCompStarFinderFile = "settings_comp_star_finder.dat";

// The settings record as stored, 144 bytes.
struct CompStarFinderSettings {
  double minMag = 9.0, maxMag = 20.0;
  std::uint8_t useMinMag = 1, useMaxMag = 1, gap0[2] = {};
  std::int32_t minAdu = 0, maxAdu = 65535;
  std::uint8_t useMinAdu = 0, useMaxAdu = 0, gap1[2] = {};
  double minBV = 0.5, maxBV = 0.9;
  std::uint8_t useMinBV = 1, useMaxBV = 1, gap2[6] = {};
  double minVR = 0.0, maxVR = 0.0;
  std::uint8_t useMinVR = 0, useMaxVR = 0, gap3[6] = {};
  double minVisibility = 100.0, maxVisibility = 100.0;
  std::uint8_t useMinVisibility = 1, useMaxVisibility = 1, gap4[6] = {};
  double minSnr = 10.0, maxSnr = 300.0;
  std::uint8_t useMinSnr = 1, useMaxSnr = 0, gap5[6] = {};
  double radiusArcmin = 15.0;
  std::uint8_t useRadius = 0, applyFilter = 1, gap6[6] = {};
};
static_assert(sizeof(CompStarFinderSettings) == 144);

std::vector<unsigned char> EncodeCompStarFinderFile(const CompStarFinderSettings& settings);
// The defaults unless the version word is 0x20003 and the record is whole.
CompStarFinderSettings DecodeCompStarFinderFile(std::span<const unsigned char> bytes);
CompStarFinderSettings LoadCompStarFinderSettings();
bool SaveCompStarFinderSettings(const CompStarFinderSettings& settings);
// Refresh's limits on what the edits gave.
void ClampCompStarFinderSettings(CompStarFinderSettings& settings);

struct CompStarCandidate {
  CatalogStar* catalogStar = nullptr;  // borrowed
  std::uint32_t colour = 0;            // 0x00BBGGRR
  double ra = 0.0, dec = 0.0;
  double catalogMag = 0.0, instMag = 0.0;
  double bMinusV = 1000.0, vMinusR = 1000.0;  // 1000 when a band is missing
  double visibility = 0.0;                    // percent of the frames
  double snr = 0.0;
  double offset = 0.0;  // catalogMag - instMag
  bool outlier = false;
  bool filteredOut = false;
  std::int32_t medianPeak = 0;
  std::int32_t row = 0;
};

struct CompStarFinderFrames {
  WCSSolution solution;            // the first frame's
  std::vector<PixelFrame> frames;  // the first one measured, all for visibility
  ApertureSettings aperture;
  SkyBackgroundSettings sky;
  double gain = 1.0;
};

// None when the star falls off the first frame.
std::optional<CompStarCandidate> EvaluateCompStarCandidate(const CompStarFinderFrames& in,
                                                           CatalogStar& star, double catalogMag,
                                                           const StarColorTable& colours);
// Sorts by offset (stable) and sets the outlier flags of the 1.5 IQR fence.
void FlagCompStarOutliers(std::vector<CompStarCandidate>& candidates);
// centre: the markers' mean sky position, when a marker is set.
bool IsCompStarFilteredOut(const CompStarFinderSettings& s, const CompStarCandidate& c,
                           std::optional<SkyPosition> centre);

struct CompStarFit {
  double slope = 0.0, intercept = 0.0, deviation = 0.0;
};
// Catalog on instrumental magnitude over the candidates neither outlier nor filtered out.
CompStarFit FitCompStarCandidates(std::span<const CompStarCandidate> candidates);

// The finder list's order of two candidates by column (0 row, 1 RA, 2 Dec, 3 catalog magnitude,
// 4 B-V, 5 V-R, 6 visibility, 7 SNR): -1, 0 or 1; other columns compare equal.
int CompareCompStarCandidates(const CompStarCandidate& a, const CompStarCandidate& b, int column);
