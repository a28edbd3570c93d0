#pragma once
// The result list of a precise known-object pass: one record per candidate, in candidate
// order, the precise answer where the road gave one and the two-body place where not.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "foundation/orbit_record.h"
#include "orbits/orbit_exchange_record.h"

struct CandidateResult {
  OrbitExchangeRecord record;
  bool precise = false;  // an answer replaced the two-body record
};

// Each candidate takes the first unused answer for the same object, else keeps its two-body
// record. An answer without a sky place counts as none.
std::vector<CandidateResult> PreciseOverTwoBody(std::span<const OrbitRecord* const> candidates,
                                                std::vector<OrbitExchangeRecord> answers);

// Every candidate at its two-body place.
std::vector<CandidateResult> TwoBodyResults(std::span<const OrbitRecord* const> candidates);

// The log line naming the objects left at their two-body places (the first 20 of them, then
// their count); nothing when every one has a precise place.
std::optional<std::string> TwoBodyOnlyLine(std::span<const CandidateResult> results);

std::vector<OrbitExchangeRecord> ResultRecords(std::vector<CandidateResult> results);
