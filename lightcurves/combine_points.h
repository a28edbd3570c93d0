#pragma once
// Neighbouring samples of one legend group averaged into one point.

#include <cstdint>

#include "lightcurves/lightcurve_points.h"

// Groups by legend index (ascending), sorts each group by time and closes a batch at a gap above
// limitMinutes or when it holds `samples` points; each batch becomes its members' mean point.
void CombineLightcurvePoints(LightcurvePointList& points, std::int32_t samples,
                             double limitMinutes);
