/*
 * Answers what a band code, a filter code or a catalog index stands for from constant tables, and
 * chooses the code that applies to one image. For an image, ImageBandCodesAt reads the frame's
 * codes, CatalogBandFor or FilterCodeFor weighs them against the settings, and StarMagnitudeInBand
 * turns the chosen band into a slot of the star. Band codes and filter codes both start at 100 but
 * number different tables: 102 is red as a band and visual as a filter, so the two must not be
 * mixed.
 */
#include "astrometry/catalog_bands.h"

#include <algorithm>
#include <array>

#include "astrometry/star_catalog.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/run_frames_port.h"

namespace {

struct BandEntry {
  const char* name;
  const char* letter;
  int slot;
};

constexpr int kFirstBandCode = kBandB;
// Found by code minus 100, so the order must follow the kBand constants: kBandGaiaRP is 110 and
// has to be entry 10. Letters repeat (R for 102 and 110), so a letter can't be turned back into a
// code.
constexpr std::array<BandEntry, 12> kBands = {{
    {"(B) Blue", "B", kSlotB},
    {"(V) Visual", "V", kSlotV},
    {"(R) Red", "R", kSlotR},
    {"(I) Infrared", "I", kSlotI},
    {"(g) Sloan g", "g", kSlotg},
    {"(r) Sloan r", "r", kSlotr},
    {"(i) Sloan i", "i", kSloti},
    {"(z) Sloan z", "z", kSlotz},
    {"(G) Gaia Broadband", "G", kSlotG},
    {"(U) Ultraviolet", "U", kSlotU},
    {"(RP) Gaia RP", "R", kSlotRP},
    {"(BP) Gaia BP", "B", kSlotBP},
}};

// Found by code minus kFirstFilterCode. Fewer names than kFilterCodeCount would still compile and
// leave null pointers, from which no std::string may be built.
constexpr std::array<const char*, kFilterCodeCount> kFilterNames = {
    "(C) Clear/None",      "(B) Blue",       "(V) Visual",          "(R) Red",
    "(I) Infrared",        "(u) Sloan u",    "(g) Sloan g",         "(r) Sloan r",
    "(i) Sloan i",         "(z) Sloan z",    "(J) Near-infrared J", "(H) Near-infrared H",
    "(K) Near-infrared K", "(U) Ultraviolet"};

struct CatalogEntry {
  const char* name;
  std::span<const std::uint16_t> bands;
  // An index into bands, not a band code; 1 is V in the catalogs that use it.
  int defaultBand;
};

// The position in each of these lists is what the settings' bandIndex means, so a band inserted in
// the middle changes what the later indices select.
constexpr std::uint16_t kCmc15Bands[] = {kBandB, kBandV, kBandR, kBandI, kBandSloanR};
constexpr std::uint16_t kApassBands[] = {kBandB,      kBandV,      kBandR,     kBandI,
                                         kBandSloanG, kBandSloanR, kBandSloanI};
constexpr std::uint16_t kUcac4Bands[] = {kBandB, kBandV, kBandSloanG, kBandSloanR, kBandSloanI};
constexpr std::uint16_t kGaiaDr2Bands[] = {kBandGaiaG};
constexpr std::uint16_t kGaiaEdr3Bands[] = {kBandGaiaG, kBandGaiaRP, kBandGaiaBP};
constexpr std::uint16_t kAtlasBands[] = {kBandB,      kBandV,      kBandR,      kBandI,
                                         kBandSloanG, kBandSloanR, kBandSloanI, kBandSloanZ};

// By catalog index.
constexpr std::array<CatalogEntry, 6> kCatalogs = {{
    {"CMC15", kCmc15Bands, 1},
    {"APASS", kApassBands, 1},
    {"UCAC4", kUcac4Bands, 1},
    {"Gaia DR2", kGaiaDr2Bands, 0},
    {"Gaia EDR3", kGaiaEdr3Bands, 0},
    {"ATLAS2", kAtlasBands, 1},
}};

// Null for a code outside the table; kNoBand gives index 65435 and so is unknown too.
const BandEntry* BandOf(int code) {
  const int index = code - kFirstBandCode;
  return index >= 0 && index < static_cast<int>(kBands.size()) ? &kBands[index] : nullptr;
}

const CatalogEntry* CatalogOf(int index) {
  return index >= 0 && index < static_cast<int>(kCatalogs.size()) ? &kCatalogs[index] : nullptr;
}

}  // namespace

std::string GetCatalogBandName(int code) {
  const BandEntry* band = BandOf(code);
  return band ? band->name : "unknown";
}

std::string GetFilterName(int code) {
  const int index = code - kFirstFilterCode;
  return index >= 0 && index < kFilterCodeCount ? kFilterNames[index] : "unknown";
}

std::string GetBandLetter(int code) {
  const BandEntry* band = BandOf(code);
  return band ? band->letter : "?";
}

std::optional<int> BandSlotOfCode(int code) {
  const BandEntry* band = BandOf(code);
  if (!band) return std::nullopt;
  return band->slot;
}

std::span<const std::uint16_t> CatalogBandList(int catalogIndex) {
  const CatalogEntry* catalog = CatalogOf(catalogIndex);
  return catalog ? catalog->bands : std::span<const std::uint16_t>{};
}

int DefaultBandIndex(int catalogIndex) {
  const CatalogEntry* catalog = CatalogOf(catalogIndex);
  return catalog ? catalog->defaultBand : 0;
}

std::string GetCatalogName(int catalogIndex) {
  const CatalogEntry* catalog = CatalogOf(catalogIndex);
  return catalog ? catalog->name : "Unknown";
}

std::string GetCatalogName(const StarCatalogSettings& settings) {
  return GetCatalogName(settings.catalogIndex);
}

std::string GetCatalogName(const StarCatalog& catalog) {
  return GetCatalogName(catalog.settings);
}

ImageBandCodes ImageBandCodesAt(const RunFramesPort* frames, int imageIndex) {
  if (!frames || imageIndex < 0 || imageIndex >= static_cast<int>(frames->RunFrames().size()))
    return {};
  const ImgFrame* frame = frames->RunFrames()[imageIndex].get();
  // A slot of the frame list may be empty, which counts as an image without codes.
  if (!frame) return {};
  return {frame->band1(), frame->band2()};
}

// The image's own band comes first, then G for Gaia EDR3 without colour, then the settings' index.
// For UCAC4 with bandIndex 1, an image band of 105 gives 105, while 102, which UCAC4 lacks, gives
// V, 101.
std::uint16_t CatalogBandFor(const StarCatalogSettings& settings, ImageBandCodes image,
                             bool gaiaColour) {
  const std::span<const std::uint16_t> bands = CatalogBandList(settings.catalogIndex);
  if (settings.bandFromImageHeader && image.band >= kFirstBandCode &&
      std::ranges::find(bands, image.band) != bands.end())
    return static_cast<std::uint16_t>(image.band);
  // Stands before the range check, so here even an index outside the list gives G.
  if (settings.catalogIndex == kCatalogGaiaEdr3 && !gaiaColour) return kBandGaiaG;
  // An unknown catalog has an empty list, so every index ends here.
  if (settings.bandIndex < 0 || settings.bandIndex >= static_cast<int>(bands.size()))
    return kNoBand;
  return bands[settings.bandIndex];
}

std::uint16_t FilterCodeFor(const StarCatalogSettings& settings, ImageBandCodes image) {
  // The same option that takes the band from the image also takes its filter; filterIndex 2 gives
  // 102 otherwise.
  if (settings.bandFromImageHeader && image.filter >= kFirstFilterCode)
    return static_cast<std::uint16_t>(image.filter);
  if (settings.filterIndex < 0 || settings.filterIndex >= kFilterCodeCount) return kNoBand;
  return static_cast<std::uint16_t>(kFirstFilterCode + settings.filterIndex);
}

std::uint16_t GetCatalogBandForImage(const StarCatalogSettings& settings,
                                     const StarCatalog& mainCatalog, int imageIndex) {
  return CatalogBandFor(settings, ImageBandCodesAt(mainCatalog.frames, imageIndex),
                        mainCatalog.gaiaColour);
}

std::uint16_t GetCatalogBand2ForImage(const StarCatalogSettings& settings,
                                      const RunFramesPort* frames, int imageIndex) {
  return FilterCodeFor(settings, ImageBandCodesAt(frames, imageIndex));
}

double StarMagnitudeInBand(const CatalogStar& star, std::uint16_t band) {
  const std::optional<int> slot = BandSlotOfCode(band);
  // A stored 0 means that the star has no magnitude in this band.
  if (slot && star.bandMilli[*slot] != 0) return star.Band(*slot);
  return star.flags & kStarGenericMagnitudeUsable ? star.magnitude : 0.0;
}

// The settings come from catalog, but the frames and the Gaia colour flag come from mainCatalog.
double GetCatalogStarMagnitude(const StarCatalog& catalog, const CatalogStar& star, int imageIndex,
                               const StarCatalog& mainCatalog) {
  return StarMagnitudeInBand(star,
                             GetCatalogBandForImage(catalog.settings, mainCatalog, imageIndex));
}

double GetCatalogStarMagnitude(const StarCatalog& mainCatalog, const CatalogStar& star,
                               int imageIndex) {
  return GetCatalogStarMagnitude(mainCatalog, star, imageIndex, mainCatalog);
}
