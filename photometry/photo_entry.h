#pragma once
// One brightness measurement kept for lightcurve work: a fixed 512-byte record, stored byte for
// byte in .pho files, that owns the observation it was measured from.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "reports/obs_record.h"

struct Observatory;

inline constexpr std::size_t kPhotoEntryBytes = 512;
// The layout of the ObsRecord stored after an entry.
inline constexpr std::int32_t kPhotoEntryRecordVersion = 0x20006;

struct PhotoEntryFields {
  std::uint64_t obsRecordWord = 0;  // where the record was; written as 0, ignored when read
  char raText[48] = {};             // "hh mm ss.ss"
  char decText[48] = {};            // "+dd mm ss.s"
  char dateText[32] = {};           // mid-exposure UTC, "2024-01-14 23:59:59.9Z"
  char bandText[12] = {};
  char spareText1[50] = {};
  char spareText2[50] = {};
  double midTime = 0.0;  // mid-exposure, UTC seconds since 1970
  double jd = 0.0;       // of midTime, without light-time correction
  double jdLtc = 0.0;
  double elapsedMinutes = 0.0;  // since the set's first entry
  double deltaMinutes = 0.0;    // since the previous entry
  double totalExposure = 0.0;   // imageCount x exposure, seconds
  double exposure = 0.0;        // one image, seconds
  double distEarth = 0.0;       // AU
  double distSun = 0.0;
  double airmass = 0.0;
  double phase = 0.0;  // degrees
  double pabl = 0.0;
  double pabb = 0.0;
  double altitude = 0.0;
  double magMeasured = 0.0;
  double ra = 0.0;  // degrees
  double dec = 0.0;
  double motionRate = 0.0;
  double motionPa = 0.0;
  double magReduced = 0.0;
  double magError = 0.0;
  double magOffset = 0.0;
  double hjd = 0.0;  // 0 until computed
  double magCorrection1 = 0.0;
  double magCorrection2 = 0.0;
  double timeOffset = 0.0;  // days
  double reserved456[3] = {};
  std::uint8_t hasDistances = 0;
  std::uint8_t hasAirmass = 0;
  std::uint8_t hasPhase = 0;
  std::uint8_t hasPabl = 0;
  std::uint8_t hasPabb = 0;
  std::uint8_t hasJdLtc = 0;
  std::uint8_t hasAltitude = 0;
  std::uint8_t padding487 = 0;
  std::int32_t imageCount = 0;
  std::int32_t marked = 0;
  std::int32_t hasReducedMag = 0;
  std::int32_t recordVersion = 0;
  std::int32_t rowNumber = 0;  // 1-based row in the measurements window
  std::int32_t highlight = 0;  // consumed by the next lightcurve rebuild
};
static_assert(sizeof(PhotoEntryFields) == kPhotoEntryBytes);
static_assert(offsetof(PhotoEntryFields, raText) == 8);
static_assert(offsetof(PhotoEntryFields, decText) == 56);
static_assert(offsetof(PhotoEntryFields, dateText) == 104);
static_assert(offsetof(PhotoEntryFields, bandText) == 136);
static_assert(offsetof(PhotoEntryFields, spareText1) == 148);
static_assert(offsetof(PhotoEntryFields, spareText2) == 198);
static_assert(offsetof(PhotoEntryFields, midTime) == 248);
static_assert(offsetof(PhotoEntryFields, distEarth) == 304);
static_assert(offsetof(PhotoEntryFields, magMeasured) == 360);
static_assert(offsetof(PhotoEntryFields, magReduced) == 400);
static_assert(offsetof(PhotoEntryFields, hjd) == 424);
static_assert(offsetof(PhotoEntryFields, timeOffset) == 448);
static_assert(offsetof(PhotoEntryFields, hasDistances) == 480);
static_assert(offsetof(PhotoEntryFields, hasAltitude) == 486);
static_assert(offsetof(PhotoEntryFields, imageCount) == 488);
static_assert(offsetof(PhotoEntryFields, recordVersion) == 500);
static_assert(offsetof(PhotoEntryFields, highlight) == 508);

using PhotoEntryBytes = std::array<unsigned char, kPhotoEntryBytes>;
// The record word is stored as 0.
PhotoEntryBytes EncodePhotoEntry(const PhotoEntryFields& fields);
// The record word is read as 0.
PhotoEntryFields DecodePhotoEntry(std::span<const unsigned char, kPhotoEntryBytes> bytes);

// Copies are deep.
struct PhotoEntry : PhotoEntryFields {
  std::optional<ObsRecord> obsRecord;
};

// "B" for 100 ... "GB" for 111, "?" otherwise.
std::string_view BandTextOfCode(int bandCode);
// The filter text of a second band code: "C" for 100 ... "U" for 113, "?" otherwise.
std::string_view FilterTextOfCode(int band2Code);

// The mid-exposure time of an observation's images by the active observatory's time reference
// (taken as it is on a stacked set), plus its time offset when that is on.
double PhotoEntryMidTime(const ObsRecord& obs, const Observatory& observatory, bool stackedSet);
// UTC seconds since 1970 to a Julian Date, the fraction of the second kept.
double JulianDateOfUtcSeconds(double seconds);
// "%i-%02i-%02i %02i:%02i:%04.1fZ", rounded to the tenth first (never second 60).
std::string PhotoDateText(double seconds);

// An entry measured from obs; without an observatory its times stay zero.
PhotoEntry CreatePhotoEntry(const ObsRecord& obs, const Observatory* observatory, bool stackedSet,
                            std::string_view bandText);
// An empty entry with only its band (the ALCDEF import fills the rest).
PhotoEntry CreateEmptyPhotoEntry(std::string_view bandText);
