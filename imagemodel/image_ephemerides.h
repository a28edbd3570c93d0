#pragma once
// The ephemeris of a followed object attached to an image set: the attached points, the point
// each entry shows (kept per path so that a refresh gives it back), interpolation, the motion
// for stacking, and the positions handed to a run's frames.

#include <array>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "foundation/positional_astronomy.h"
#include "foundation/time_conversions.h"
#include "imagemodel/ephemeris_point.h"
#include "imagemodel/ephemeris_sources.h"
#include "imagemodel/image_manager_entry.h"
#include "imagemodel/wcs_solution.h"

class ImgFrame;

struct ImageEphemerides {
  EphemerisList points;  // the last attached ephemeris, in order of arrival
  std::map<std::string, EphemerisPoint> pathCache;
  bool visibilityColumn = false;  // column 14 shows the visibility, not the magnitude
};

// How the entries' mid-exposure times are taken.
struct EphemerisTiming {
  ObservationTiming observatory;
  bool stackedSet = false;
};

double EntryMidTime(double obsTime, double exposure, const EphemerisTiming& timing);

// Index of the point nearest in time (the first on ties); -1 for none.
int NearestEphemerisPoint(std::span<const EphemerisPoint> points, double t);
// Weighted between the points nearest to t - 60 s and t + 60 s; nothing without points.
// Angles (right ascension, position angle, azimuth) take the short way round the circle.
std::optional<EphemerisPoint> InterpolateEphemeris(std::span<const EphemerisPoint> points,
                                                   double t);

// The first image's size and plate solution.
struct FirstImageGeometry {
  WCSSolution solution;
  bool solved = false;
  std::int32_t width = 0, height = 0;
  EphemerisGeometry view() const { return {solved ? &solution : nullptr, width, height}; }
};
FirstImageGeometry ReadFirstImageGeometry(std::string_view path);

// Gives the entry the point (or, with none, the one cached for its path); an entry with
// neither loses its point. False when the entry has no point afterwards.
bool ShowEntryEphemeris(ImgMgrEntry& entry, const EphemerisPoint* point, ImageEphemerides& state);

constexpr int kEphemerisColumnCount = 11;  // list columns 11 to 21
// "-" in every column for none.
std::array<std::string, kEphemerisColumnCount> EphemerisColumnTexts(const EphemerisPoint* point);

// Every entry gets its nearest point; nothing changes with no points.
void MatchEphemeris(EntryList& entries, std::span<const EphemerisPoint> points,
                    ImageEphemerides& state, const EphemerisTiming& timing);

// Replaces the attached points by collected and distributes them over the entries. Find_Orb's
// text output starts with one point a minute over the set's time span, kept for
// interpolation only; the points after it are matched to the entries.
void DistributeEphemeris(EntryList& entries, EphemerisList collected, int sourceType,
                         ImageEphemerides& state, const EphemerisTiming& timing);

enum class AttachOutcome { kAttached, kNoPoints, kNoImages, kUnreadable };

// Reads the source (a file, or the samples for satellites), then replaces the attached points
// and the path cache and distributes. An unreadable file changes nothing.
// Horizons rows (type 1) are read for site; a TLE target's visibility titles column 14.
AttachOutcome AttachEphemerisToEntries(EntryList& entries, std::string_view path, int sourceType,
                                       std::span<const SatelliteSample> samples,
                                       ImageEphemerides& state, const EphemerisTiming& timing,
                                       const HorizonsRowSite& site = {});

// Frame j (list order) of an entry with a point follows the point's pixel position, and slot j
// of the first frame carries it; frames of entries without a point are left as they are.
void PushObjectPositions(const EntryList& entries, std::span<ImgFrame* const> frames);

struct EphemerisMotion {
  MotionVector motion1, motion2;
  double x = 0.0, y = 0.0;
  EphemerisPoint interpolated;
};

// From the points of the first and last entries of a selection and their mid times; nothing
// when either rate is 0 or the ephemeris has no points.
std::optional<EphemerisMotion> ComputeEphemerisMotion(const EphemerisPoint* first,
                                                      const EphemerisPoint* last, double tFirst,
                                                      double tLast, const ImgFrame& firstFrame,
                                                      std::span<const EphemerisPoint> points);
