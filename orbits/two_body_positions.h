#pragma once
// The first stage of the known-object positions: every record placed at the set's mid time with
// its two-body elements, its motion over one hour, and the records near the field.

#include <atomic>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "foundation/orbit_record.h"
#include "orbits/known_object_place.h"

// Astrometric places seen from site (the Earth's centre without one) at midTime (seconds
// since 1970, cut to whole seconds), and the speed and position angle from there to one hour
// later, the records shared among the hardware threads. A record that gets no position has
// its flag cleared. Stops early when cancel is set: records not reached yet keep what they
// had.
void ComputeTwoBodyPositions(std::span<OrbitRecord> records, double midTime,
                             const std::optional<GeodeticSite>& site = std::nullopt,
                             const std::atomic<bool>* cancel = nullptr);

// Degrees around the field centre.
struct CandidateRadii {
  double asteroid = 30.0;
  double comet = 30.0;
};
// diagonalArcmin: the field's diagonal, when the field size is known.
CandidateRadii CandidateSearchRadii(std::optional<double> diagonalArcmin, double searchMargin,
                                    bool largerCometWindow);

// C/, D/ or P/ designations before 2011 or without a year: never candidates.
bool IsAncientCometName(std::string_view name);

// The records near the field centre (degrees), in list order.
std::vector<const OrbitRecord*> SelectCandidates(std::span<const OrbitRecord> records,
                                                 double centreRa, double centreDec,
                                                 const CandidateRadii& radii);
