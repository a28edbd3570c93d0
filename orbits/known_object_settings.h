#pragma once
// Known-object identification: the custom element file, the search margin, the match
// thresholds, the precise pass, the automatic-update schedule and the last download times.
// conf_orbital_elements.dat in the data folder: int32 version, then the 12400-byte record
// stored whole.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

inline constexpr const char* kKnownObjectSettingsFile = "/conf_orbital_elements.dat";
inline constexpr std::int32_t kKnownObjectSettingsVersion = 0x20000;
inline constexpr std::size_t kKnownObjectSettingsBytes = 12400;
inline constexpr const char* kDefaultCustomElementFile = "/MPCORB.CUSTOM";

// Every byte is a member, so a value-initialised record is all zero.
struct KnownObjectSettings {
  char customElementFile[4096] = {};  // MPCORB.DAT line format
  double searchMargin = 0.0;          // degrees
  double matchDistance = 0.0;         // arcminutes
  double matchSpeed = 0.0;            // arcseconds per minute
  double matchAngle = 0.0;            // position angle, degrees
  std::uint8_t precisePositions = 0;  // with Find_Orb
  std::uint8_t padding4129[7] = {};
  std::int64_t lastAsteroidDownload = 0;  // seconds since 1970; 0 never
  std::int64_t lastCometDownload = 0;
  std::uint8_t reserved4152[8224] = {};
  std::int32_t findOrbInstancesMinusOne = 0;  // 0 to 15
  std::int32_t updateSchedule = 0;  // 0 Never, 1 to 6: 4, 8, 12, 24, 48, 72 hours; others none
  std::uint8_t reserved12384[8] = {};
  std::uint8_t largerCometWindow = 0;
  std::uint8_t padding12393[7] = {};
};
static_assert(sizeof(KnownObjectSettings) == kKnownObjectSettingsBytes);
static_assert(offsetof(KnownObjectSettings, searchMargin) == 4096);
static_assert(offsetof(KnownObjectSettings, matchDistance) == 4104);
static_assert(offsetof(KnownObjectSettings, matchSpeed) == 4112);
static_assert(offsetof(KnownObjectSettings, matchAngle) == 4120);
static_assert(offsetof(KnownObjectSettings, precisePositions) == 4128);
static_assert(offsetof(KnownObjectSettings, lastAsteroidDownload) == 4136);
static_assert(offsetof(KnownObjectSettings, lastCometDownload) == 4144);
static_assert(offsetof(KnownObjectSettings, reserved4152) == 4152);
static_assert(offsetof(KnownObjectSettings, findOrbInstancesMinusOne) == 12376);
static_assert(offsetof(KnownObjectSettings, updateSchedule) == 12380);
static_assert(offsetof(KnownObjectSettings, reserved12384) == 12384);
static_assert(offsetof(KnownObjectSettings, largerCometWindow) == 12392);

// Zeroes the record, then margin 1.5, distance 1.5, speed 1.0, angle 30, the precise pass
// on and the custom file MPCORB.CUSTOM in the data folder.
void SetDefaultKnownObjectSettings(KnownObjectSettings& settings);

std::vector<unsigned char> EncodeKnownObjectSettingsFile(const KnownObjectSettings& settings);
// Over the defaults; false, with the defaults, for another version word or a short file.
// The reserved bytes are kept as read.
bool DecodeKnownObjectSettingsFile(std::span<const unsigned char> bytes,
                                   KnownObjectSettings& settings);

// The defaults, then the file; false (the defaults kept) when it is missing or foreign.
bool LoadKnownObjectSettings(KnownObjectSettings& settings);
// False when the file cannot be written; callers carry on without a message.
bool SaveKnownObjectSettings(const KnownObjectSettings& settings);

// The first value outside its range, in the order the database window reads them: the
// message that refuses it, or nothing when every value is valid.
enum class KnownObjectLimit { kSearchMargin, kMatchDistance, kMatchSpeed, kMatchAngle };
std::optional<std::string_view> KnownObjectLimitProblem(KnownObjectLimit limit, double value);
std::optional<std::string_view> KnownObjectSettingsProblem(const KnownObjectSettings& settings);
