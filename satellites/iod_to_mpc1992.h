#pragma once
// The observations of an IOD report written as MPC 80-column lines: once each with its own site
// as a roving observer, once each with the active observatory.

#include <optional>
#include <span>
#include <string>

#include "foundation/time_conversions.h"
#include "reports/observatory.h"
#include "satellites/iod_site_observations.h"

// "hh mm ss.sss" of a right ascension in degrees; "+dd mm ss.ss" of a declination.
std::string MpcRightAscensionText(double rightAscension);
std::string MpcDeclinationText(double declination);

// A roving observer ("247", CCD, no clock offset) at the observation's site.
Observatory RovingSiteObservatory(const IodSiteObservation& observation);

// The 80-column line of the observation made at the record's station, followed for a roving
// record by its second line (CR LF after each). activeTiming is the active observatory's, whose
// time reference moves the times. Nothing when the time cannot be written.
std::optional<std::string> FormatIodObservationAsMpc1992(const IodSiteObservation& observation,
                                                         const Observatory& record,
                                                         const ObservationTiming& activeTiming);

// Every observation, in order, with its roving site or, with useActive and an active
// observatory, with that observatory as it is.
void WriteMpc1992Lines(std::string& out, std::span<const IodSiteObservation> observations,
                       bool useActive, const Observatory* active);

// Both sections with their headers, CR LF lines.
std::string FormatIodAsMpc1992(std::span<const IodSiteObservation> observations,
                               const Observatory* active);
