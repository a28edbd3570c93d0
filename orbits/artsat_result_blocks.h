#pragma once
// The satellite blocks of the online service's result file: one SatEntry per satellite record,
// the blocks' records interleaved into one list.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "orbits/artsat_request.h"

// Kinds 101, 104 and 108 (satellite identities with their element sets), 105 to 107 (three TLE
// texts and the TLE store id asked for) and 103 (nothing but the identification); false for a
// bad head or another kind.
bool ParseArtSatBlock(std::span<const unsigned char> block, std::vector<SatEntry>& out,
                      std::int32_t kind);

// Reads the result file at path into the request's results; false when its head fails a check.
bool ReadArtSatPositions(ArtSatRequest& request, std::string_view path);
