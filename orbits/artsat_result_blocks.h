#pragma once
// The satellite blocks of the online service's result file: one SatEntry per satellite record,
// the blocks' records interleaved into one list; and the heat-map blocks added into the
// request's heat map.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "orbits/artsat_request.h"

// Kinds 100 (times and ephemeris points), 102 (track points), 101, 104 and 108 (satellite
// identities with their element sets), 105 to 107 (three TLE texts and the TLE store id asked
// for) and 103 (nothing but the identification); false for a bad head, another kind or records
// that do not fit the block (nothing is appended then).
bool ParseArtSatBlock(std::span<const unsigned char> block, std::vector<SatEntry>& out,
                      std::int32_t kind);

// Reads the result file at path into the request's results; false when its head fails a check.
bool ReadArtSatPositions(ArtSatRequest& request, std::string_view path);

// Adds the block's counts into heatmap; a sum past 65535 stays at 65535. False for a bad head
// or a short block.
bool ReadArtSatHeatmapBlock(std::span<const unsigned char> block,
                            std::span<std::uint16_t, kArtSatHeatmapCells> heatmap);
// Every block of the result file at path into the request's heat map (sized on first use);
// false when the head or a block fails.
bool ReadArtSatHeatmap(ArtSatRequest& request, std::string_view path);
