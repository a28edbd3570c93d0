#pragma once
// A fast track made by hand from the image viewer's two markers: the image nearest a marker's
// time, the mid-exposure time span between two images and a pixel's sky position.

#include <optional>

#include "foundation/positional_astronomy.h"
#include "foundation/time_conversions.h"
#include "review/fast_track_find.h"
#include "tracker/fast_track_record.h"

namespace review {

// The rules that turn a header time into a mid-exposure time.
struct MidExposureRule {
  ObservationTiming timing;
  bool stackedSet = false;  // header times are taken as they are
};

// The loaded image whose header time is nearest t, the lowest index of equally near ones; -1
// without loaded images.
int FindNearestImageByTime(LoadedFrames frames, double t);

double MidExposureTime(const ImgFrame& frame, const MidExposureRule& rule);
// -1 when image a or b is not loaded; image a's exposure when a equals b; else the mid-exposure
// time of b minus that of a.
double MidExposureTimeSpan(LoadedFrames frames, const MidExposureRule& rule, int a, int b);

// Through image i's plate solution, else the first image's; (0, 0) when i is not loaded or
// neither is solved.
SkyPoint PixelToSkyOnImage(LoadedFrames frames, int i, double x, double y);

struct MarkerPoint {
  double time = 0.0;  // seconds since 1970
  double x = 0.0;
  double y = 0.0;
};

// None when either marker finds no image. Both markers on one image make one hit at their
// midpoint.
std::optional<FastTrackRecord> MakeFastTrackFromMarkers(LoadedFrames frames,
                                                        const MidExposureRule& rule,
                                                        const MarkerPoint& m1,
                                                        const MarkerPoint& m2);

}  // namespace review
