#pragma once
// The operations of the Photometry Sets window's context menu on the selected sets: merge,
// split by Julian Day, delete, move, sort by date and magnitude offsets.

#include <optional>
#include <string>
#include <vector>

#include "photometry/photo_set.h"

// Sets in row order; every pointer is a set of the session.
using PhotoSetSelection = std::vector<PhotoSet*>;

// The further sets' entries copied after the first's; they are then removed. The first becomes
// current.
void MergeSelectedSets(PhotometrySession& session, const PhotoSetSelection& selected);
// Groups of consecutive entries of one truncated Julian Date, each a new set at the end.
PhotoSetList SplitSetByJulianDay(PhotoSet& set);
void SplitSelectedSets(PhotometrySession& session, const PhotoSetSelection& selected);
void DeleteSelectedSets(PhotometrySession& session, const PhotoSetSelection& selected);
// One place towards the front (the first set goes to the end) or the back.
void MoveSelectedSets(PhotometrySession& session, const PhotoSetSelection& selected, bool up);
// The selected sets change places among themselves only, by session Julian Date.
void SortSelectedSetsByDate(PhotometrySession& session, const PhotoSetSelection& selected,
                            bool ascending);
void SetMagOffset(const PhotoSetSelection& selected, double offset);
// The further sets are offset to the first's median, measured or reduced.
void AutoMagOffset(const PhotoSetSelection& selected, bool measured);

// The object an observation download asks for: OBJECTNUMBER, else MPCDESIG. A number "0"
// stands for an unnumbered object and counts as absent.
std::optional<std::string> DownloadObjectOf(const PhotoSet& set);
inline constexpr std::string_view kNoObjectText =
    "The object must have either a number or an MPC designation\r\nYou can edit the metadata "
    "and specify the OBJECTNUMBER or MPCDESIG field.";
