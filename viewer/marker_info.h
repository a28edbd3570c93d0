#pragma once
// The read-outs of the Markers window: each marker's position, sky position and date, their
// midpoint, distance, elapsed time and motion, and the straight-line prediction of the object's
// position some hours after marker 2.

#include <optional>
#include <string>
#include <string_view>

#include "foundation/time_conversions.h"
#include "viewer/view_overlays.h"
#include "viewer/viewer_marker.h"

struct WCSSolution;

inline constexpr double kPredictionSpanHours = 48.0;
inline constexpr int kPredictionSliderMax = 1000;

// What the read-outs depend on besides the markers.
struct MarkerInfoContext {
  ViewerMarker marker1, marker2;
  const WCSSolution* plate = nullptr;  // the first frame's plate solution, when it has one
  ObservationTiming timing;            // the active observatory's
  bool stackedSet = false;             // the set's header times are mid-exposure times
};

// Marker 1 and marker 2 set on the same frames stand for the two ends of a streak on one
// exposure: marker 1 at its start (-E/2) and marker 2 at its end (+E/2).
struct StreakShifts {
  double first = 0.0, second = 0.0;  // seconds
};
StreakShifts MarkerStreakShifts(const MarkerInfoContext& c);

// The mid time of a marker's frames, moved by shift seconds.
double MarkerMidTime(const ViewerMarker& m, double shift, const MarkerInfoContext& c);
// The seconds between the two markers' mid times, streak shifts included.
double MarkerElapsedSeconds(const MarkerInfoContext& c);

// "HH MM SS.ss" with 24 h wrapping to 0, and "+DD MM SS.s" / "-DD MM SS.s".
std::string MarkerRaText(double ra);
std::string MarkerDecText(double dec);

// The texts of the boxes, each whole.
std::string MarkerBoxText(const ViewerMarker& m, double shift, const MarkerInfoContext& c);
std::string MidpointBoxText(const MarkerInfoContext& c);
std::string DistanceBoxText(const MarkerInfoContext& c);
std::string TimeElapsedBoxText(const MarkerInfoContext& c);
std::string MotionBoxText(const MarkerInfoContext& c);

// Where the object is hours after marker 2 by the motion between the two markers; none unless
// both are set.
std::optional<ViewPoint> PredictMarkerPosition(const MarkerInfoContext& c, double hours);
std::string PredictionBoxText(const MarkerInfoContext& c, double hours);

// The date edits of the prediction: year, month and day with fraction.
struct PredictionDate {
  std::string year, month, day;
};
PredictionDate PredictionDateTexts(const MarkerInfoContext& c, double hours);
// Hours after marker 2's mid time of a typed date (day with fraction); none when it is no date.
std::optional<double> HoursOfPredictionDate(const MarkerInfoContext& c, std::string_view year,
                                            std::string_view month, std::string_view day);

double SliderHours(int position);
int SliderPositionOfHours(double hours);
