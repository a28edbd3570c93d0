#pragma once
// One measured observation: a fixed 480-byte record, stored whole in observation and photometry
// files, that owns the comparison stars of its magnitude.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "astrometry/catalog_star.h"

inline constexpr std::size_t kObsRecordBytes = 480;
inline constexpr std::size_t kObsTextBytes = 50;
inline constexpr std::size_t kCompStarEntryBytes = 144;

// Band codes are the catalog band codes (kBandB to kBandGaiaBP, 100 to 111); catalog codes are
// the settings' catalog index plus 100. -1 marks either as not set.
inline constexpr std::int16_t kFirstObsCatalogCode = 100;
inline constexpr std::int16_t kObsCodeNotSet = -1;
// The catalog code of a catalog index (CatalogKind); kObsCodeNotSet outside them.
std::int16_t ObsCatalogCode(int catalogIndex);

// Observation flags.
inline constexpr std::uint16_t kObsAutomatic = 0x0001;  // made by the track verification
inline constexpr std::uint16_t kObsMagnitudeWithheld = 0x0002;
inline constexpr std::uint16_t kObsPerImageOffsets = 0x0004;  // stack rebuilt from offsets
inline constexpr std::uint16_t kObsQualityClassMask = 0x00F0;

inline constexpr double kObsNoMotion = 1e9;
inline constexpr double kObsNotMeasured = -1.0;  // the rms fields without a plate fit

// A comparison star: the catalog star record with its measurement on the reference frame
// (measured[0] distance in arcseconds, [1] net flux, [2] absolute difference from the object's
// flux, [3] and [4] centroid; instrumentalMagnitude is the relative-photometry reference
// magnitude, 0 until set).
using CompStarEntry = CatalogStar;
static_assert(sizeof(CompStarEntry) == kCompStarEntryBytes);

// The stored part of an observation, in file layout. Pixel positions are on the reference frame
// (the first frame of the image set).
struct ObsRecordFields {
  char permID[kObsTextBytes] = {};  // unpacked, no parentheses
  char provID[kObsTextBytes] = {};  // unpacked
  char trkSub[kObsTextBytes] = {};
  char raText[kObsTextBytes] = {};   // "hh mm ss.ss"
  char decText[kObsTextBytes] = {};  // sign, then "dd mm ss.s"
  std::uint16_t peak = 0;  // brightest pixel at the object on the measured image; 0 = unknown
  unsigned char reserved252[4] = {};
  double motionX = 0.0;  // seconds per pixel; kObsNoMotion = none
  double motionY = 0.0;
  double motionX2 = 0.0;
  double motionY2 = 0.0;
  double exposureFirst = 0.0;  // seconds
  double exposureLast = 0.0;
  double ra = 0.0;  // degrees, J2000
  double dec = 0.0;
  double mag = 0.0;     // 0 = none
  double rmsRA = 0.0;   // arcseconds
  double rmsDec = 0.0;  // arcseconds
  double rmsFit = 0.0;  // combined astrometric uncertainty, arcseconds
  double rmsMag = 0.0;
  double flux = 0.0;  // net ADU
  double snr = 0.0;
  double x = 0.0;
  double y = 0.0;
  double timeFirst = 0.0;  // header times, seconds since 1970 UTC
  double timeLast = 0.0;
  double pixelScale = 0.0;          // arcseconds per pixel
  double magDifference = 0.0;       // from the median magnitude of the same object
  double fwhm = 0.0;                // T_FWHM of the reference frame, 0 when absent
  double photAperture = 0.0;        // arcseconds
  std::int32_t referenceStars = 0;  // of the local plate fit; 0 = no fit
  std::int32_t firstIndex = 0;
  std::int32_t lastIndex = 0;
  std::int32_t kind = 0;
  std::int32_t mark = 0;
  std::int16_t band = 0;
  std::int16_t band2 = 0;
  std::int16_t catalog = 0;
  std::uint16_t flags = 0;
  std::uint8_t known = 0;  // 1 = matched to a known object
  unsigned char reserved469[3] = {};
  std::uint64_t compStarsWord = 0;  // where the list was; written as 0, ignored when read
};
static_assert(sizeof(ObsRecordFields) == kObsRecordBytes);
static_assert(offsetof(ObsRecordFields, provID) == 50);
static_assert(offsetof(ObsRecordFields, trkSub) == 100);
static_assert(offsetof(ObsRecordFields, raText) == 150);
static_assert(offsetof(ObsRecordFields, decText) == 200);
static_assert(offsetof(ObsRecordFields, peak) == 250);
static_assert(offsetof(ObsRecordFields, motionX) == 256);
static_assert(offsetof(ObsRecordFields, motionY) == 264);
static_assert(offsetof(ObsRecordFields, motionX2) == 272);
static_assert(offsetof(ObsRecordFields, motionY2) == 280);
static_assert(offsetof(ObsRecordFields, exposureFirst) == 288);
static_assert(offsetof(ObsRecordFields, exposureLast) == 296);
static_assert(offsetof(ObsRecordFields, ra) == 304);
static_assert(offsetof(ObsRecordFields, dec) == 312);
static_assert(offsetof(ObsRecordFields, mag) == 320);
static_assert(offsetof(ObsRecordFields, rmsRA) == 328);
static_assert(offsetof(ObsRecordFields, rmsDec) == 336);
static_assert(offsetof(ObsRecordFields, rmsFit) == 344);
static_assert(offsetof(ObsRecordFields, rmsMag) == 352);
static_assert(offsetof(ObsRecordFields, flux) == 360);
static_assert(offsetof(ObsRecordFields, snr) == 368);
static_assert(offsetof(ObsRecordFields, x) == 376);
static_assert(offsetof(ObsRecordFields, y) == 384);
static_assert(offsetof(ObsRecordFields, timeFirst) == 392);
static_assert(offsetof(ObsRecordFields, timeLast) == 400);
static_assert(offsetof(ObsRecordFields, pixelScale) == 408);
static_assert(offsetof(ObsRecordFields, magDifference) == 416);
static_assert(offsetof(ObsRecordFields, fwhm) == 424);
static_assert(offsetof(ObsRecordFields, photAperture) == 432);
static_assert(offsetof(ObsRecordFields, referenceStars) == 440);
static_assert(offsetof(ObsRecordFields, firstIndex) == 444);
static_assert(offsetof(ObsRecordFields, lastIndex) == 448);
static_assert(offsetof(ObsRecordFields, kind) == 452);
static_assert(offsetof(ObsRecordFields, mark) == 456);
static_assert(offsetof(ObsRecordFields, band) == 460);
static_assert(offsetof(ObsRecordFields, band2) == 462);
static_assert(offsetof(ObsRecordFields, catalog) == 464);
static_assert(offsetof(ObsRecordFields, flags) == 466);
static_assert(offsetof(ObsRecordFields, known) == 468);
static_assert(offsetof(ObsRecordFields, reserved469) == 469);
static_assert(offsetof(ObsRecordFields, compStarsWord) == 472);

using ObsRecordBytes = std::array<unsigned char, kObsRecordBytes>;

// The list word is stored as 0.
ObsRecordBytes EncodeObsRecord(const ObsRecordFields& fields);
// The list word is read as 0.
ObsRecordFields DecodeObsRecord(std::span<const unsigned char, kObsRecordBytes> bytes);

// A new record is all zeros and has no comparison stars. Copies are deep.
struct ObsRecord : ObsRecordFields {
  // Nothing = no list; a list may be empty.
  std::optional<std::vector<CompStarEntry>> compStars;

  // A new list with a copy of every given star; an empty span leaves an empty list.
  void SetCompStars(std::span<const CatalogStar* const> stars);
  void FreeCompStars() { compStars.reset(); }
};

// A list of records owns them; clear() releases them with their stars.
using ObsRecordList = std::vector<ObsRecord>;

// The text of a field up to its first NUL (the whole field without one).
template <std::size_t N>
std::string_view FieldText(const char (&field)[N]) {
  std::size_t length = 0;
  while (length < N && field[length] != '\0') ++length;
  return {field, length};
}

// Cut to N - 1 characters; the rest of the field is zeroed.
template <std::size_t N>
void SetFieldText(char (&field)[N], std::string_view text) {
  const std::size_t length = text.size() < N ? text.size() : N - 1;
  for (std::size_t i = 0; i < N; ++i) field[i] = i < length ? text[i] : '\0';
}
