#pragma once
// Identifying a track with a known object: the nearest record within the distance threshold
// whose speed and direction agree.

#include <span>
#include <string>

#include "foundation/orbit_record.h"
#include "orbits/known_object_settings.h"

// Returns the matched record or null. distanceArcsec receives the match's separation, or the
// threshold (arcminutes x 60) when nothing matches. Among equal separations the later record
// wins.
const OrbitRecord* FindMatchingKnownObject(const KnownObjectSettings& settings,
                                           std::span<const OrbitRecord> records, double trackRa,
                                           double trackDec, double trackSpeed, double trackAngle,
                                           double& distanceArcsec);

// The smaller angle between two position angles, in degrees (350 apart -> 10).
double PositionAngleDifference(double a, double b);

// Cuts name at the first '(' that follows a blank and removes trailing blanks. Returns the
// index of the last character kept, or -1 for an empty result.
int TrimNameAtParen(std::string& name);
