/*
 * Fixes the layout of the record so that its memory image can be stored as it is. Explicit
 * reserved arrays fill the gaps, which leaves the compiler no padding to insert, and the
 * assertions stop the build when a field moves. Choices are stored as 32-bit integers whose zero
 * is a valid choice, so a zeroed record needs no further setup. Encoding and decoding copy the
 * bytes without interpreting them.
 */
#pragma once
// The descriptive data of one ALCDEF lightcurve block: a fixed 5032-byte record, one per
// photometry set, stored whole in .pho files. A zeroed record is an empty one.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

inline constexpr std::size_t kAlcdefMetadataBytes = 5032;

// Enumerations as stored.
inline constexpr std::int32_t kAlcdefNone = 0;  // STANDARD, LTCAPP, LTCTYPE, REDUCEDMAGS
// Numbers repeat between the groups, 1 being AVERAGE, INTERNAL, LIGHTTIME and MID, so a value has
// a meaning only together with its field.
inline constexpr std::int32_t kAlcdefAverage = 1;
inline constexpr std::int32_t kAlcdefPoint = 2;
inline constexpr std::int32_t kAlcdefStandardInternal = 1;
inline constexpr std::int32_t kAlcdefStandardTransformed = 2;
inline constexpr std::int32_t kAlcdefLightTime = 1;
// An empty record therefore says START; there is no separate value for a missing EXPJD.
inline constexpr std::int32_t kAlcdefExpJdStart = 0;
inline constexpr std::int32_t kAlcdefExpJdMid = 1;
inline constexpr std::int32_t kAlcdefExpJdEnd = 2;
inline constexpr std::int32_t kAlcdefDelimiterPipe = 0;
inline constexpr std::int32_t kAlcdefDelimiterSemicolon = 1;
inline constexpr std::int32_t kAlcdefDelimiterTab = 2;

// Texts are NUL-terminated and hold at most their width minus one characters. OBSERVERS and
// COMMENT keep their keyword: one or more whole "OBSERVERS=..." lines joined by CR LF.
struct AlcdefMetadata {
  // Appended lines are cut at 1279 characters to keep the ending NUL inside the field.
  char observers[1280];
  char comment[2304];
  char lastUpdate[40];
  char lcBlockId[30];
  char contactInfo[160];
  char contactName[100];
  char facility[100];
  char objectNumber[50];
  char objectName[50];
  // Hours and decimal minutes, as in "10:30.5".
  char objectRa[50];
  // Signed degrees and minutes, as in "-05 15"; whole degrees alone can be read as well.
  char objectDec[50];
  char detector[50];
  char telescope[50];
  char mpcDesig[50];
  char mpcCode[100];
  char magBand[10];
  char filter[10];
  char epoch[20];
  char ciBand[10];
  // The number in a reserved name is its offset. 4514 + 342 = 4856, a multiple of 8, which is the
  // alignment the doubles after it need.
  unsigned char reserved4514[342];
  // Added to the magnitudes on import when differMags is set, except for the value -99.
  double diffZeroMag;
  // Contained in reduced magnitudes; the import subtracts it to get the measured value.
  double ucorMag;
  // Negative when the corrected time is the earlier one: -0.01 puts the observed date 0.01 day
  // after the corrected date.
  double ltcDays;
  double obsLatitude;   // degrees, north positive
  double obsLongitude;  // degrees, east positive
  double phase;
  double pabb;
  double pabl;
  // Holds the same moment as year to second below, whichever of the two keywords comes first.
  double sessionJd;  // SESSIONDATE plus SESSIONTIME
  unsigned char reserved4928[24];
  // The flags are bytes, not bool, because a byte copied from a file may hold any value and a bool
  // may not.
  std::uint8_t ciCorrection;
  std::uint8_t allowSharing;
  std::uint8_t differMags;
  std::uint8_t submitPds;
  std::uint8_t revisedData;
  // The three presence flags tell a real angle of 0 from one that was never given.
  std::uint8_t phasePresent;
  std::uint8_t pablPresent;
  std::uint8_t pabbPresent;
  unsigned char reserved4960[4];
  std::int32_t reducedMags;
  std::int32_t delimiter;
  std::int32_t ltcApp;
  std::int32_t ltcType;
  std::int32_t year;
  std::int32_t month;
  std::int32_t day;
  std::int32_t hour;
  std::int32_t minute;
  std::int32_t second;
  std::int32_t standard;
  // Half of it separates the start or end of an exposure from its middle: 120 s with START moves a
  // time 60 s later.
  std::int32_t exposure;  // seconds
  std::int32_t expJd;
  unsigned char reserved5016[16];
};

// Numbers are stored in the byte order of the machine, so another order would change the stored
// format.
static_assert(std::endian::native == std::endian::little);
// 5016 + 16 = 5032 is a multiple of 8, so no padding follows the last field.
static_assert(sizeof(AlcdefMetadata) == kAlcdefMetadataBytes);
// Each offset is the sum of the sizes before it, for example 1280 + 2304 = 3584 for lastUpdate. A
// new field has to take its room from a reserved array, or every later offset shifts.
static_assert(offsetof(AlcdefMetadata, comment) == 1280);
static_assert(offsetof(AlcdefMetadata, lastUpdate) == 3584);
static_assert(offsetof(AlcdefMetadata, lcBlockId) == 3624);
static_assert(offsetof(AlcdefMetadata, contactInfo) == 3654);
static_assert(offsetof(AlcdefMetadata, contactName) == 3814);
static_assert(offsetof(AlcdefMetadata, facility) == 3914);
static_assert(offsetof(AlcdefMetadata, objectNumber) == 4014);
static_assert(offsetof(AlcdefMetadata, objectName) == 4064);
static_assert(offsetof(AlcdefMetadata, objectRa) == 4114);
static_assert(offsetof(AlcdefMetadata, objectDec) == 4164);
static_assert(offsetof(AlcdefMetadata, detector) == 4214);
static_assert(offsetof(AlcdefMetadata, telescope) == 4264);
static_assert(offsetof(AlcdefMetadata, mpcDesig) == 4314);
static_assert(offsetof(AlcdefMetadata, mpcCode) == 4364);
static_assert(offsetof(AlcdefMetadata, magBand) == 4464);
static_assert(offsetof(AlcdefMetadata, filter) == 4474);
static_assert(offsetof(AlcdefMetadata, epoch) == 4484);
static_assert(offsetof(AlcdefMetadata, ciBand) == 4504);
static_assert(offsetof(AlcdefMetadata, diffZeroMag) == 4856);
static_assert(offsetof(AlcdefMetadata, ucorMag) == 4864);
static_assert(offsetof(AlcdefMetadata, ltcDays) == 4872);
static_assert(offsetof(AlcdefMetadata, obsLatitude) == 4880);
static_assert(offsetof(AlcdefMetadata, obsLongitude) == 4888);
static_assert(offsetof(AlcdefMetadata, phase) == 4896);
static_assert(offsetof(AlcdefMetadata, pabb) == 4904);
static_assert(offsetof(AlcdefMetadata, pabl) == 4912);
static_assert(offsetof(AlcdefMetadata, sessionJd) == 4920);
static_assert(offsetof(AlcdefMetadata, ciCorrection) == 4952);
static_assert(offsetof(AlcdefMetadata, revisedData) == 4956);
static_assert(offsetof(AlcdefMetadata, pabbPresent) == 4959);
static_assert(offsetof(AlcdefMetadata, reducedMags) == 4964);
static_assert(offsetof(AlcdefMetadata, delimiter) == 4968);
static_assert(offsetof(AlcdefMetadata, ltcApp) == 4972);
static_assert(offsetof(AlcdefMetadata, ltcType) == 4976);
static_assert(offsetof(AlcdefMetadata, year) == 4980);
static_assert(offsetof(AlcdefMetadata, second) == 5000);
static_assert(offsetof(AlcdefMetadata, standard) == 5004);
static_assert(offsetof(AlcdefMetadata, exposure) == 5008);
static_assert(offsetof(AlcdefMetadata, expJd) == 5012);
static_assert(offsetof(AlcdefMetadata, reserved5016) == 5016);

using AlcdefMetadataBytes = std::array<unsigned char, kAlcdefMetadataBytes>;

// Every byte zero.
AlcdefMetadata EmptyAlcdefMetadata();
// Byte for byte, reserved bytes included.
AlcdefMetadataBytes EncodeAlcdefMetadata(const AlcdefMetadata& metadata);
// Nothing is checked here: texts end in NUL and choices stay in range only if the given bytes have
// them so.
AlcdefMetadata DecodeAlcdefMetadata(std::span<const unsigned char, kAlcdefMetadataBytes> bytes);
