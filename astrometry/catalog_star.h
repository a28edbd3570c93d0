#pragma once
// One reference star of the star catalog. The record is copied whole into comparison-star lists
// and written whole into observation files, so its 144-byte layout is fixed.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// Catalog kinds, also the catalog index of the settings.
enum CatalogKind : std::int16_t {
  kCatalogCmc15 = 0,
  kCatalogApass = 1,
  kCatalogUcac4 = 2,
  kCatalogGaiaDr2 = 3,
  kCatalogGaiaEdr3 = 4,
  kCatalogAtlas = 5,
};

// Band slots of CatalogStar::bandMilli.
enum CatalogBandSlot : int {
  kSlotU,
  kSlotB,
  kSlotV,
  kSlotR,
  kSlotI,
  kSlotg,
  kSlotr,
  kSloti,
  kSlotz,
  kSlotG,
  kSlotRP,
  kSlotBP,
  kBandSlots
};

inline constexpr std::uint16_t kStarFromCatalog = 0x0001;
inline constexpr std::uint16_t kStarInMagnitudeLimits = 0x0002;
inline constexpr std::uint16_t kStarHasBV = 0x0004;
inline constexpr std::uint16_t kStarComparisonCandidate = 0x0008;
// An active comparison star, for the viewer's overlay.
inline constexpr std::uint16_t kStarActiveCompStar = 0x0010;
inline constexpr std::uint16_t kStarImageEvaluation = 0x0020;
inline constexpr std::uint16_t kStarChart = 0x0040;
inline constexpr std::uint16_t kStarCheck = 0x0080;
// Measured already: a measurement takes the star's flux and position as they are.
inline constexpr std::uint16_t kStarAlreadyMeasured = 0x0100;
inline constexpr std::uint16_t kStarGenericMagnitudeUsable = 0x0200;
inline constexpr std::uint16_t kStarHasGaiaColour = 0x0400;

// Magnitudes of the bands (0 absent), in slot order U, B, V, R, I, g, r, i, z, G, RP, BP.
struct BandMagnitudes {
  double value[kBandSlots] = {};
};

struct CatalogStar {
  char id[24] = {};  // NUL-terminated; chart stars carry their label
  char id2[8] = {};
  double ra = 0.0;  // degrees, J2000, at the epoch the loader applied
  double dec = 0.0;
  double instrumentalMagnitude = 0.0;
  double magnitude = 0.0;   // the selected band's within the limits, else the fallback
  double measured[5] = {};  // [1] flux, [3] centroid x, [4] centroid y
  std::uint16_t bandMilli[kBandSlots] = {};  // millimagnitudes, 0 absent
  std::int16_t kind = 0;
  std::uint16_t flags = 0;
  std::int32_t pixelX = -1;
  std::int32_t pixelY = -1;
  std::uint32_t reserved = 0;

  double Band(int slot) const { return bandMilli[slot] / 1000.0; }
  // The magnitude times 1000, truncated toward zero to 16 bits.
  void SetBand(int slot, double magnitude) {
    bandMilli[slot] = static_cast<std::uint16_t>(static_cast<std::int32_t>(magnitude * 1000.0));
  }
};
static_assert(sizeof(CatalogStar) == 144);
static_assert(offsetof(CatalogStar, id2) == 24);
static_assert(offsetof(CatalogStar, ra) == 32);
static_assert(offsetof(CatalogStar, dec) == 40);
static_assert(offsetof(CatalogStar, instrumentalMagnitude) == 48);
static_assert(offsetof(CatalogStar, magnitude) == 56);
static_assert(offsetof(CatalogStar, measured) == 64);
static_assert(offsetof(CatalogStar, bandMilli) == 104);
static_assert(offsetof(CatalogStar, kind) == 128);
static_assert(offsetof(CatalogStar, flags) == 130);
static_assert(offsetof(CatalogStar, pixelX) == 132);
static_assert(offsetof(CatalogStar, pixelY) == 136);
static_assert(offsetof(CatalogStar, reserved) == 140);
