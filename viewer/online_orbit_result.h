#pragma once
// The ephemeris that an online orbit computation hands the viewer, and the panel values of an
// ephemeris point.

#include <span>

#include "imagemodel/ephemeris_point.h"
#include "viewer/viewer_info_panels.h"

inline constexpr int kViewerEphemerisKind = 102;

// The points of every record of an online result file of the viewer's kind, read until the
// first record longer than the announced maximum; empty for another version, kind, count or
// maximum.
EphemerisList ReadOnlineOrbitEphemeris(std::span<const unsigned char> file);

EphemerisValues EphemerisValuesOf(const EphemerisPoint& point);
