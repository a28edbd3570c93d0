#pragma once
// The order of the observation list: records grouped by object (trkSub + provID + permID), each
// object's records by time, the objects by their first observation; and each record's
// difference from its object's median magnitude.

#include <string>

#include "reports/obs_record.h"

// trkSub, provID and permID joined.
std::string ObsObjectKey(const ObsRecordFields& record);

// Reorders the list and stores |median - magnitude| in every record.
void SortObsRecords(ObsRecordList& list);
