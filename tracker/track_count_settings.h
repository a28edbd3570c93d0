#pragma once
// The track count limit, "/settings_tracker_conf.dat" of the data folder: int32 version 0x1ffff,
// then the int32 maximum number of tracks.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

constexpr std::int32_t kTrackCountSettingsVersion = 0x1ffff;
constexpr std::int32_t kDefaultMaxTracks = 1000;
constexpr std::int32_t kMaxTrackLimit = 1000000000;

std::optional<std::int32_t> DecodeTrackCountFile(std::span<const unsigned char> bytes);
std::vector<unsigned char> EncodeTrackCountFile(std::int32_t maxTracks);

// Leaves maxTracks as it is unless the file holds a value; true when it did. A value outside 1
// to kMaxTrackLimit reads as kDefaultMaxTracks.
bool LoadTrackerSettings1(std::int32_t& maxTracks);
bool SaveTrackerSettings1(std::int32_t maxTracks);
