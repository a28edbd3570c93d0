#pragma once
// The files a precise known-object position pass exchanges with Find_Orb in each sandbox: the
// candidates' elements (requested_orb_pos.txt), the computed positions (000-orb-pos-result.dat)
// and the ephemeris request (requested_ephem.txt).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/orbit_record.h"
#include "orbits/orbit_exchange_record.h"
#include "reports/observatory.h"

inline constexpr std::int32_t kExchangeFileVersion = 0x1ffff;
// Sandbox numbers of the position pass's instances start here.
inline constexpr int kFirstPositionSandbox = 100;

inline constexpr std::string_view kExchangeElementFileName = "requested_orb_pos.txt";
inline constexpr std::string_view kPositionResultFileName = "000-orb-pos-result.dat";
inline constexpr std::string_view kEphemerisRequestFileName = "requested_ephem.txt";

// The version word, the Julian Date, the count, then the exchange records of the candidates
// dealt to instance index of count, in candidate order. False when the file cannot be written.
bool WriteExchangeElementFile(std::string_view path, double julianDate, int instanceCount,
                              int instanceIndex, std::span<const OrbitRecord* const> candidates);

// The records of a result file. Empty when it is missing or its version word is wrong; a file
// shorter than its count gives the whole records it holds.
std::vector<OrbitExchangeRecord> ReadPositionResultFile(std::string_view path);

// The result files of sandboxes 100 to 100 + instanceCount - 1, merged round-robin.
std::vector<OrbitExchangeRecord> CollectPositionResults(int instanceCount);

// The six CR LF lines: start, steps, step size, the site's latitude and longitude and its code
// ("247" for an observer without a fixed code).
std::string FormatEphemerisRequest(const Observatory& observatory);
bool WriteEphemerisRequest(std::string_view path, const Observatory& observatory);
