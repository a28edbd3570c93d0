#pragma once
// The precise-position blocks of a compute request's result file: the requested objects echoed
// back with their computed positions, as exchange records.

#include <span>
#include <string_view>
#include <vector>

#include "orbits/orbit_exchange_record.h"

struct PositionRequest;

// False for a bad head or a record count that does not fit the block (nothing is appended).
bool ParsePrecisePositionsBlock(std::span<const unsigned char> block,
                                std::vector<OrbitExchangeRecord>& out);

// The blocks' records interleaved into results; false when the head fails a check. A block
// that cannot be read ends the reading; what was read before stays.
bool ReadPrecisePositions(std::string_view path, std::vector<OrbitExchangeRecord>& results);
// The work folder's result file into the request's result list.
bool ReadPrecisePositions(PositionRequest& request);
