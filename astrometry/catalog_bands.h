#pragma once
// Catalog band codes (which magnitude of a catalog star to use) and image filter codes (which
// filter an image was taken through): names, report letters, the bands each catalog offers and
// the band and filter that apply to one image of the set.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "astrometry/catalog_star.h"
#include "astrometry/star_catalog_settings.h"

class RunFramesPort;
class StarCatalog;

inline constexpr std::uint16_t kBandB = 100;
inline constexpr std::uint16_t kBandV = 101;
inline constexpr std::uint16_t kBandR = 102;
inline constexpr std::uint16_t kBandI = 103;
inline constexpr std::uint16_t kBandSloanG = 104;
inline constexpr std::uint16_t kBandSloanR = 105;
inline constexpr std::uint16_t kBandSloanI = 106;
inline constexpr std::uint16_t kBandSloanZ = 107;
inline constexpr std::uint16_t kBandGaiaG = 108;
inline constexpr std::uint16_t kBandU = 109;
inline constexpr std::uint16_t kBandGaiaRP = 110;
inline constexpr std::uint16_t kBandGaiaBP = 111;
inline constexpr std::uint16_t kNoBand = 0xFFFF;

inline constexpr int kFirstFilterCode = 100;
inline constexpr int kFilterCodeCount = 14;

std::string GetCatalogBandName(int code);
std::string GetFilterName(int code);
// One letter; "?" for an unknown code.
std::string GetBandLetter(int code);
// The CatalogStar band slot a band code selects; nothing for an unknown code.
std::optional<int> BandSlotOfCode(int code);

// The band codes a catalog offers, by the settings' band index; empty for an unknown catalog.
std::span<const std::uint16_t> CatalogBandList(int catalogIndex);
// The band index preselected when the catalog is chosen; 0 for an unknown catalog.
int DefaultBandIndex(int catalogIndex);
std::string GetCatalogName(int catalogIndex);
std::string GetCatalogName(const StarCatalogSettings& settings);
std::string GetCatalogName(const StarCatalog& catalog);

// The band and filter codes an image carries; below 100 unknown.
struct ImageBandCodes {
  std::int32_t band = -1;
  std::int32_t filter = -1;
};
// Of image imageIndex of the run's loaded frames; unknown outside them.
ImageBandCodes ImageBandCodesAt(const RunFramesPort* frames, int imageIndex);

// gaiaColour: whether the main catalog's Gaia tiles carried BP and RP.
std::uint16_t CatalogBandFor(const StarCatalogSettings& settings, ImageBandCodes image,
                             bool gaiaColour);
std::uint16_t FilterCodeFor(const StarCatalogSettings& settings, ImageBandCodes image);
// The frames are the main catalog's.
std::uint16_t GetCatalogBandForImage(const StarCatalogSettings& settings,
                                     const StarCatalog& mainCatalog, int imageIndex);
std::uint16_t GetCatalogBand2ForImage(const StarCatalogSettings& settings,
                                      const RunFramesPort* frames, int imageIndex);

// The star's magnitude in band; for a band it has no magnitude in, its generic magnitude when
// flagged usable, else 0.
double StarMagnitudeInBand(const CatalogStar& star, std::uint16_t band);
// With the band of catalog's settings for the image.
double GetCatalogStarMagnitude(const StarCatalog& catalog, const CatalogStar& star, int imageIndex,
                               const StarCatalog& mainCatalog);
// For a star of the main catalog.
double GetCatalogStarMagnitude(const StarCatalog& mainCatalog, const CatalogStar& star,
                               int imageIndex);
