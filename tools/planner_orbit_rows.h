#pragma once
// The session planner's rows of one object of the known-object list: its astrometric place,
// motion and magnitude at every step of the planner's range, with the altitudes of the object,
// the Sun and the Moon at the site.

#include <optional>
#include <vector>

#include "foundation/orbit_record.h"
#include "orbits/known_object_place.h"
#include "tools/planner_rows.h"
#include "tools/planner_time_range.h"

std::vector<PlannerRow> PlannerRowsFromOrbit(const OrbitRecord& record, const PlannerRange& range,
                                             const std::optional<GeodeticSite>& site);
