#pragma once
// The ephemeris of photometry entries computed from the object's elements in the known-object
// database (two-body, light time included), for when no orbit program or service answers.

#include <optional>
#include <string>

#include "foundation/orbit_record.h"
#include "orbits/known_object_place.h"
#include "photometry/ephemeris_attach.h"

// At jdUtc seen from site (the Earth's centre without one). Nothing where the elements give
// no position.
std::optional<EntryEphemeris> EphemerisFromElements(OrbitRecord object, double jdUtc,
                                                    const std::optional<GeodeticSite>& site);

struct ElementEphemerisOutcome {
  std::size_t attached = 0;
  std::size_t missed = 0;  // entries the elements gave no position for
};
// Every entry of the targets still in the session; without a site the entries get no altitude
// or airmass.
ElementEphemerisOutcome ApplyElementEphemeris(PhotometrySession& session,
                                              const EphemerisTargets& targets,
                                              const OrbitRecord& object,
                                              const std::optional<GeodeticSite>& site, double g);
// What the user is told of it.
std::string ElementEphemerisText(const OrbitRecord& object, const ElementEphemerisOutcome& outcome);
