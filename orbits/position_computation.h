#pragma once
// The pieces of a known-object position computation that need no database: the field centre,
// the reference time, and the precise results of the instances merged back into candidate
// order.

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "imagemodel/wcs_solution.h"
#include "orbits/candidate_results.h"
#include "orbits/find_orb_instances.h"
#include "orbits/orbit_exchange_record.h"
#include "orbits/position_request.h"

class MPCORB;

// The sky at the frame's (width div 2, height div 2), right ascension in [0, 360).
SkyPosition FieldCentre(const PositionRequestFrame& frame);

// The mid time of the first and last frames (seconds since 1970) and its Julian Date.
double ReferenceMidTime(const PositionRequest& request);
double JulianDateOfTime(double seconds);

// One record per candidate, in candidate order: what the instance holding its share computed,
// or its two-body position when that instance did not succeed or left it out.
std::vector<CandidateResult> MergeInstanceResults(std::span<const OrbitRecord* const> candidates,
                                                  std::span<const FindOrbInstanceOutcome> outcomes);

// The road of the precise pass outside the legacy installation (online service or local
// installation); it appends the answers it has to the request's results, returns false on
// failure, and stops when cancel turns true. Candidates it leaves out, or every one when it
// fails or is unset, keep their two-body positions.
using PrecisePositionRoad = std::function<bool(PositionRequest& request, const CancelPoll& cancel)>;
void SetPrecisePositionRoad(MPCORB& db, PrecisePositionRoad road);
// Receives the precise pass's line naming the objects left at their two-body positions.
using PositionLog = std::function<void(std::string text)>;
void SetPositionLog(MPCORB& db, PositionLog log);
// The time limit of each instance of the legacy pass.
void SetFindOrbInstanceLimit(MPCORB& db, int limitMs);
