#pragma once
// The neighbour an observation is shown with: another observation of the same object from which
// the viewer takes the motion.

#include <span>

#include "reports/obs_record.h"

// Among records other than record (compared by address), ordered by the difference of the mid
// times: the nearest in time, or the last of the leading run that lies within 60 pixels and
// 12 hours of record. Null when there is no other record.
const ObsRecord* ListNeighbours(const ObsRecord& record, std::span<const ObsRecord* const> records);
