#pragma once
// The observation list matched against the observations of the object linker's links: single
// observations of a track, and the designations of confirmed links.

#include <functional>

#include "reports/obs_line.h"
#include "reports/obs_record.h"

// Marks (mark 1) every record of a trkSub whose records all share the first-image time of the
// earliest, and clears the mark of every other record.
void MarkSingleObservations(ObsRecordList& list);

// The mid-exposure time (seconds since 1970) of a record.
using RecordMidTime = std::function<double(const ObsRecord&)>;

// Every record that matches an observation of a link (FindObsLineNear) takes the designations
// of the first record, in list order, that matched the same link. How many records matched.
int ApplyConfirmedLinks(ObsRecordList& list, const ObsLineList& linked, const RecordMidTime& mid);
// Removes every record that matches no observation of a link; how many were removed.
int RemoveUnconfirmed(ObsRecordList& list, const ObsLineList& linked, const RecordMidTime& mid);
