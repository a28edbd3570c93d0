#pragma once
// The navigator's track list as plain values: the 14 cell texts of a track's row, the order of
// two rows by a column and the colours of the Confidence cells.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "imagemodel/track_record.h"
#include "tracker/motion_limits.h"

namespace review {

inline constexpr int kTrackListColumns = 14;
inline constexpr int kConfidenceColumn = 12;

struct TrackListColumn {
  const char* heading;
  int width;
};
extern const std::array<TrackListColumn, kTrackListColumns> kTrackListColumnTable;

// What the known-object catalogue tells about a track's match.
struct KnownObjectTexts {
  std::string number;
  std::string name;
  int typeCode = 0;  // 200: a comet-type entry, which shows no magnitude
};
// Texts of the track's known object; none when it has none or the catalogue is not at hand.
using KnownObjectLookup = std::function<std::optional<KnownObjectTexts>(const TrackRecord&)>;
// The texts of the OrbitRecord a track's known object is.
std::optional<KnownObjectTexts> OrbitRecordTexts(const TrackRecord& track);

struct TrackRowContext {
  // The first frame's geometry; none without a first frame.
  std::optional<PlateGeometry> geometry;
  bool distanceValid = false;  // the find commands filled Distance
  KnownObjectLookup knownObject;
};

// Speed and position angle from the track's motion: the refined set when the track is refined,
// else the tracker's; both 0 without a geometry.
void StoreSkyMotion(TrackRecord& track, const std::optional<PlateGeometry>& geometry);

using TrackRowTexts = std::array<std::string, kTrackListColumns>;
// The cells of a row; speed and PA are taken as stored by StoreSkyMotion.
TrackRowTexts MakeTrackRowTexts(const TrackRecord& track, const TrackRowContext& context);

struct TrackCompareOptions {
  bool plainPaSort = false;  // calcPA by value instead of by distance from 0 degrees
  KnownObjectLookup knownObject;
};
// -1, 0 or 1 for an ascending order by the column.
int CompareTrackRows(const TrackRecord& a, const TrackRecord& b, int column,
                     const TrackCompareOptions& options);

struct CellColours {
  std::uint32_t text = 0;                   // 0x00BBGGRR
  std::optional<std::uint32_t> background;  // none: the list's own
};
// Colours of a cell by its track's confidence class; none where the list's own apply.
std::optional<CellColours> ConfidenceCellColours(int confidenceClass, int column, bool highlight);

// The navigator's counter: the selected track's Num with the totals, or the totals alone.
std::string TrackCounterText(std::span<const TrackRecord> tracks, const TrackRecord* selected);

// How the search that made the tracks ended.
struct SearchEnd {
  bool cutShort = false;   // it ended before all its motions were tried
  bool cancelled = false;  // by the user's Cancel; otherwise by the time limit or a failure
  int percentDone = 100;
};

// Added to the navigator's caption and counter: " (search cancelled at 37 % of the motions)"
// after a search cut short, empty after a whole one.
std::string SearchEndNote(const SearchEnd& end);

}  // namespace review
