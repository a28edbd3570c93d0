/*
 * Turns track records into what a list shows: cell strings, a row order by column, cell colours
 * and counter text, without touching a window. StoreSkyMotion has to run before MakeTrackRowTexts
 * or a sort by columns 1 and 2, because those read the stored speed and positionAngle and not the
 * rates. Catalogue texts arrive through a lookup callback, which may be empty. Column numbers are
 * plain indices, so the heading table, the cell filler and the sort switch have to agree on them.
 */
#include "review/track_list_rows.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/orbit_record.h"
#include "foundation/positional_astronomy.h"
#include "foundation/printf_text.h"

namespace review {

const std::array<TrackListColumn, kTrackListColumns> kTrackListColumnTable = {{
    {"Num", 50},
    {"calcSpeed", 80},
    {"calcPA", 70},
    {"ObjSpeed", 70},
    {"ObjPA", 70},
    {"ObjMag", 60},
    {"ObjNum", 90},
    {"ObjName", 120},
    {"ObjDist", 70},
    {"X", 50},
    {"Y", 50},
    {"Quality", 60},
    {"Confidence", 80},
    {"Distance", 80},
}};

namespace {

constexpr const char* kNone = "---";
constexpr int kCometTypeCode = 200;
constexpr double kMaxShownMagnitude = 100.0;
// Indexed by confidence class; class 0 shows the same dashes as a value outside the table.
constexpr std::array<const char*, 5> kClassTexts = {"---", "None", "Low", "Med", "High"};

// An empty lookup and one that finds nothing give the same result: empty strings and type code 0.
// The test comes first because calling an empty std::function throws.
KnownObjectTexts TextsOf(const TrackRecord& track, const KnownObjectLookup& lookup) {
  if (!lookup) return {};
  return lookup(track).value_or(KnownObjectTexts{});
}

std::string ClassText(int confidenceClass) {
  return confidenceClass >= 0 && confidenceClass < static_cast<int>(kClassTexts.size())
             ? kClassTexts[confidenceClass]
             : kNone;
}

// A NaN on either side fails both tests and gives 1, whichever way round the two come.
int CompareValues(double a, double b) {
  if (a < b) return -1;
  return a == b ? 0 : 1;
}

int CompareBytes(const std::string& a, const std::string& b) {
  const int c = std::strcmp(a.c_str(), b.c_str());  // compares as unsigned char
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// The shorter way round the circle to 0 degrees: 359 gives min(359, 1) = 1 and 90 gives min(90,
// 270) = 90. The second fmod turns the 360 that a pa of 0 leaves into 0.
double DistanceFromZero(double pa) {
  return std::min(std::fmod(pa + 360.0, 360.0), std::fmod(360.0 - pa, 360.0));
}

int CompareKnownTexts(const TrackRecord& a, const TrackRecord& b, bool byName,
                      const KnownObjectLookup& lookup) {
  // Matched tracks come first and two unmatched ones are equal, so the lookup runs only when both
  // have a match. The texts then compare byte by byte, which puts "10" before "9".
  if (!a.knownObject || !b.knownObject) return a.knownObject ? -1 : (b.knownObject ? 1 : 0);
  const KnownObjectTexts ta = TextsOf(a, lookup), tb = TextsOf(b, lookup);
  return byName ? CompareBytes(ta.name, tb.name) : CompareBytes(ta.number, tb.number);
}

double SortValue(const TrackRecord& t, int column, bool plainPaSort) {
  switch (column) {
    case 0:
      return t.Num;
    case 1:
      return t.speed;
    case 2:
      return plainPaSort ? t.positionAngle : DistanceFromZero(t.positionAngle);
    case 3:
      // The known-object numbers are read without asking for a match, so an unmatched track sorts
      // by whatever its record holds.
      return t.knownObjectSpeed;
    case 4:
      return t.knownObjectPA;
    case 5:
      return t.knownObjectMag;
    case 8:
      return t.knownObjectDistance;
    case 9:
      return t.X;
    case 10:
      return t.Y;
    case 11:
      return t.Quality;
    case 12:
      return t.confidenceClass;
    case 13:
      return t.distance;
    default:
      return 0.0;
  }
}

}  // namespace

std::optional<KnownObjectTexts> OrbitRecordTexts(const TrackRecord& track) {
  // The cast checks nothing: knownObject must be null or point to an OrbitRecord.
  const auto* object = static_cast<const OrbitRecord*>(track.knownObject);
  if (!object) return std::nullopt;
  return KnownObjectTexts{object->numberText, object->name, object->elementType};
}

void StoreSkyMotion(TrackRecord& track, const std::optional<PlateGeometry>& geometry) {
  if (!geometry) {
    track.speed = track.positionAngle = 0.0;
    return;
  }
  // Both components come from the same set; a refined one is never mixed with the tracker's.
  const MotionVector motion = track.refined ? MotionVector{track.refinedRateX, track.refinedRateY}
                                            : MotionVector{track.RateX, track.RateY};
  const SpeedAndDirection sky =
      MotionVectorToSpeedPA(motion, geometry->pixelScale, geometry->orientation, geometry->flipped);
  track.speed = sky.speed;
  track.positionAngle = sky.positionAngle;
}

TrackRowTexts MakeTrackRowTexts(const TrackRecord& t, const TrackRowContext& context) {
  TrackRowTexts cells;
  cells.fill(kNone);
  cells[0] = PrintfText("%i", t.Num);
  if (context.geometry) {
    cells[1] = PrintfText("%.2f", t.speed);
    cells[2] = PrintfText("%.1f", t.positionAngle);
  }
  if (t.knownObject) {
    const KnownObjectTexts known = TextsOf(t, context.knownObject);
    cells[3] = PrintfText("%.2f", t.knownObjectSpeed);
    cells[4] = PrintfText("%.1f", t.knownObjectPA);
    // Exactly 100 is still shown and 100.01 is not. Without catalogue texts the type code is 0, so
    // the magnitude alone decides.
    if (known.typeCode != kCometTypeCode && !(t.knownObjectMag > kMaxShownMagnitude))
      cells[5] = PrintfText("%.1f", t.knownObjectMag);
    // A match the lookup knows nothing about leaves these two cells blank, not dashed.
    cells[6] = known.number;
    cells[7] = known.name;
    cells[8] = PrintfText("%.3f", t.knownObjectDistance);
  }
  cells[9] = PrintfText("%i", t.X);
  cells[10] = PrintfText("%i", t.Y);
  cells[11] = PrintfText("%.2f", t.Quality);
  cells[12] = ClassText(t.confidenceClass);
  if (context.distanceValid) cells[13] = PrintfText("%.3f", t.distance);
  return cells;
}

int CompareTrackRows(const TrackRecord& a, const TrackRecord& b, int column,
                     const TrackCompareOptions& options) {
  if (column == 6 || column == 7) return CompareKnownTexts(a, b, column == 7, options.knownObject);
  return CompareValues(SortValue(a, column, options.plainPaSort),
                       SortValue(b, column, options.plainPaSort));
}

std::optional<CellColours> ConfidenceCellColours(int confidenceClass, int column, bool highlight) {
  // No value means the list's own colours apply; a class outside 1 to 4 still returns a value,
  // with text colour 0 and no background.
  if (!highlight || column != kConfidenceColumn) return std::nullopt;
  // Red goes in the lowest byte, so rgb(191, 175, 170) becomes 0xAAAFBF.
  constexpr auto rgb = [](std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return r | (g << 8) | (b << 16);
  };
  constexpr std::array<std::uint32_t, 4> backgrounds = {rgb(191, 175, 170), rgb(248, 140, 114),
                                                        rgb(226, 247, 115), rgb(115, 247, 124)};
  CellColours colours;
  if (confidenceClass >= 1 && confidenceClass <= 4)
    colours.background = backgrounds[confidenceClass - 1];
  return colours;
}

std::string TrackCounterText(std::span<const TrackRecord> tracks, const TrackRecord* selected) {
  const int total = static_cast<int>(tracks.size());
  const int filtered = static_cast<int>(
      std::count_if(tracks.begin(), tracks.end(), [](const auto& t) { return t.filtered != 0; }));
  // Shows the track's Num, not its place in the span.
  if (selected)
    return PrintfText("Track %i/%i (%i displayed, %i filtered)", selected->Num, total,
                      total - filtered, filtered);
  return PrintfText("%i Tracks (%i displayed, %i filtered)", total, total - filtered, filtered);
}

std::string SearchEndNote(const SearchEnd& end) {
  if (!end.cutShort) return {};
  return PrintfText(" (search %s at %i %% of the motions)", end.cancelled ? "cancelled" : "stopped",
                    end.percentDone);
}

}  // namespace review
