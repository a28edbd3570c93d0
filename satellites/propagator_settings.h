#pragma once
// PropagatorSettings: the TLE propagator's step choice, kept in settings_tle_propagator.dat.

#include <cstddef>
#include <cstdint>

// Step codes: 100 the session planner's step, 101 1 s, 102 5 s, 103 1 min, 104 10 min,
// 105 60 min.
inline constexpr std::int32_t kStepSameAsPlanner = 100;

struct PropagatorSettings {
  std::int32_t stepCode = kStepSameAsPlanner;  // the rest of the 64-byte record is zero
};

inline constexpr std::size_t kPropagatorSettingsBytes = 64;

// The defaults unless the file holds version 0x1ffff and a whole record.
PropagatorSettings LoadPropagatorSettings();
bool SavePropagatorSettings(const PropagatorSettings& settings);
