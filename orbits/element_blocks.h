#pragma once
// Element files of one object per line in key=[value] form ("reg num=[...] name=[...] ..."
// for minor planets, "cmt ..." for comets): COMET.CUSTOM, COMET.NEOCP and COMET.RECENT.

#include <string>
#include <string_view>
#include <vector>

#include "foundation/orbit_record.h"

// The text between " key=[" and the next "]"; empty when either is missing.
std::string BlockValue(std::string_view line, std::string_view key);

// A line beginning "reg" appends a minor-planet record of kind; returns whether it did.
bool ParseMinorPlanetBlock(std::string_view line, std::vector<OrbitRecord>& list, int kind);

// A line beginning "cmt" appends a comet record (kind 200 whatever the file); returns whether
// it did.
bool ParseCometBlock(std::string_view line, std::vector<OrbitRecord>& list);
