#include "imagemodel/image_ephemerides.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "imagemodel/fits_file.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/wcs_loader.h"

namespace {

constexpr double kInterpolationStep = 60.0;
constexpr double kFindOrbStep = 60.0;
// The date column prints the day to 1e-6, that is 0.0864 s.
constexpr double kDateColumnStep = 0.0864;
constexpr std::int64_t kStepsPerDay = 1000000;

double WrapDegrees(double a) {
  a = std::fmod(a, 360.0);
  if (a < 0.0) a += 360.0;
  return a == 360.0 ? 0.0 : a;
}

bool IsAngleSlot(std::size_t slot) {
  return slot == kEphRa || slot == kEphPositionAngle || slot == kEphAzimuth;
}

// w * a + (1 - w) * b, for angles along the shorter arc from a to b.
double Blend(std::size_t slot, double a, double b, double w) {
  if (!IsAngleSlot(slot)) return w * a + (1.0 - w) * b;
  double d = std::fmod(b - a, 360.0);
  if (d > 180.0) d -= 360.0;
  if (d < -180.0) d += 360.0;
  return WrapDegrees(a + (1.0 - w) * d);
}

std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// "%i %i %f" of year, month and the day with its fraction, rounded to the printed digits
// before the calendar day is taken.
std::string DateColumn(double seconds) {
  const auto steps = static_cast<std::int64_t>(std::llround(seconds / kDateColumnStep));
  std::int64_t day = steps / kStepsPerDay;
  std::int64_t within = steps % kStepsPerDay;
  if (within < 0) {
    within += kStepsPerDay;
    --day;
  }
  const std::int64_t dayStart = day * 86400;
  const std::tm* tm = TimeToCalendarUtc(&dayStart);
  if (!tm) return "-";
  char text[64];
  std::snprintf(text, sizeof text, "%i %i %f", tm->tm_year + 1900, tm->tm_mon + 1,
                tm->tm_mday + static_cast<double>(within) / kStepsPerDay);
  return text;
}

const char* InFieldText(std::int32_t flag) {
  switch (flag) {
    case kEphUnknown:
      return "Unknown";
    case kEphInside:
      return "Yes";
    default:
      return "No";
  }
}

}  // namespace

double EntryMidTime(double obsTime, double exposure, const EphemerisTiming& timing) {
  return ComputeObservationMidTime(obsTime, obsTime, exposure, exposure, timing.observatory,
                                   timing.stackedSet, timing.observatory);
}

int NearestEphemerisPoint(std::span<const EphemerisPoint> points, double t) {
  int best = -1;
  double bestDistance = 0.0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const double d = std::fabs(points[i].time() - t);
    if (best < 0 || d < bestDistance) {
      best = static_cast<int>(i);
      bestDistance = d;
    }
  }
  return best;
}

std::optional<EphemerisPoint> InterpolateEphemeris(std::span<const EphemerisPoint> points,
                                                   double t) {
  const int ia = NearestEphemerisPoint(points, t - kInterpolationStep);
  const int ib = NearestEphemerisPoint(points, t + kInterpolationStep);
  if (ia < 0 || ib < 0) return std::nullopt;
  const EphemerisPoint& a = points[ia];
  const EphemerisPoint& b = points[ib];
  const double da = std::fabs(a.time() - t), db = std::fabs(b.time() - t);
  const double w = da + db > 0.0 ? 1.0 - da / (da + db) : 1.0;
  EphemerisPoint out;
  for (std::size_t s = 0; s < kEphSlotCount; ++s)
    out.values[s] = Blend(s, a.values[s], b.values[s], w);
  out.inField = w > 1.0 - w ? a.inField : b.inField;
  return out;
}

FirstImageGeometry ReadFirstImageGeometry(std::string_view path) {
  FirstImageGeometry g;
  FitsFile header;
  if (header.Read(path, false)) {
    header.GetInt("NAXIS1", g.width);
    header.GetInt("NAXIS2", g.height);
  }
  g.solved = LoadWCSFromFITS(g.solution, path);
  return g;
}

bool ShowEntryEphemeris(ImgMgrEntry& entry, const EphemerisPoint* point, ImageEphemerides& state) {
  if (!point) {
    auto cached = state.pathCache.find(entry.path);
    if (cached == state.pathCache.end()) {
      entry.ephemeris.reset();
      return false;
    }
    point = &cached->second;
  } else {
    state.pathCache.try_emplace(entry.path, *point);
  }
  if (entry.ephemeris)
    *entry.ephemeris = *point;
  else
    entry.ephemeris = std::make_shared<EphemerisPoint>(*point);
  return true;
}

std::array<std::string, kEphemerisColumnCount> EphemerisColumnTexts(const EphemerisPoint* p) {
  std::array<std::string, kEphemerisColumnCount> texts;
  if (!p) {
    texts.fill("-");
    return texts;
  }
  const auto& v = p->values;
  texts[0] = DateColumn(v[kEphTime]);
  texts[1] = Format("%f", v[kEphRa]);
  texts[2] = Format("%f", v[kEphDec]);
  for (std::size_t k = 0; k < 5; ++k) texts[3 + k] = Format("%f", v[kEphMagnitude + k]);
  texts[8] = Format("%.2f", v[kEphPixelX]);
  texts[9] = Format("%.2f", v[kEphPixelY]);
  texts[10] = InFieldText(p->inField);
  return texts;
}

void MatchEphemeris(EntryList& entries, std::span<const EphemerisPoint> points,
                    ImageEphemerides& state, const EphemerisTiming& timing) {
  if (points.empty()) return;
  for (auto& entry : entries) {
    const int i =
        NearestEphemerisPoint(points, EntryMidTime(entry->obsTime, entry->exposure, timing));
    ShowEntryEphemeris(*entry, &points[i], state);
  }
}

void DistributeEphemeris(EntryList& entries, EphemerisList collected, int sourceType,
                         ImageEphemerides& state, const EphemerisTiming& timing) {
  state.points.clear();
  if (entries.empty()) return;
  std::size_t leading = 0;
  if (sourceType == kEphSourceFindOrbText) {
    const double t0 = EntryMidTime(entries.front()->obsTime, entries.front()->exposure, timing);
    const double t1 = EntryMidTime(entries.back()->obsTime, entries.back()->exposure, timing);
    const double n = std::trunc((t1 - t0) / kFindOrbStep + 1.0);
    leading = n <= 0.0 ? 0 : std::min(collected.size(), static_cast<std::size_t>(n));
  }
  MatchEphemeris(entries, std::span(collected).subspan(leading), state, timing);
  state.points = std::move(collected);
}

AttachOutcome AttachEphemerisToEntries(EntryList& entries, std::string_view path, int sourceType,
                                       std::span<const SatelliteSample> samples,
                                       ImageEphemerides& state, const EphemerisTiming& timing,
                                       const HorizonsRowSite& site) {
  const bool satellites = sourceType == kEphSourceSatellites;
  state.visibilityColumn = false;
  if (entries.empty()) return AttachOutcome::kNoImages;
  state.visibilityColumn = satellites || (sourceType == kEphSourceHorizons && site.visibility);
  const FirstImageGeometry geometry = ReadFirstImageGeometry(entries.front()->path);
  EphemerisList collected;
  if (satellites) {
    AddTlePoints(geometry.view(), collected, samples);
    SortEphemerisPointsByTime(collected);
  } else if (!ReadEphemerisFile(path, sourceType, collected, geometry.view(), site)) {
    return AttachOutcome::kUnreadable;
  }
  // Emptied only once the new ephemeris was read, so that a failed attach keeps the points
  // that a refresh gives back to the entries.
  state.pathCache.clear();
  const bool none = collected.empty();
  DistributeEphemeris(entries, std::move(collected), sourceType, state, timing);
  return none ? AttachOutcome::kNoPoints : AttachOutcome::kAttached;
}

void PushObjectPositions(const EntryList& entries, std::span<ImgFrame* const> frames) {
  if (frames.empty() || !frames[0]) return;
  std::span<FrameSlot> slots = frames[0]->frameSlots();
  for (std::size_t j = 0; j < entries.size() && j < frames.size(); ++j) {
    const EphemerisPoint* point = entries[j]->ephemeris.get();
    ImgFrame* frame = frames[j];
    if (!point || !frame) continue;
    const double x = point->values[kEphPixelX], y = point->values[kEphPixelY];
    frame->SetFollowed(x, y);
    if (j < slots.size())
      slots[j] = {frame->pixels().empty() ? nullptr : frame->pixels().data(), frame->obsTime(),
                  frame->exposure(), x, y};
  }
}

std::optional<EphemerisMotion> ComputeEphemerisMotion(const EphemerisPoint* first,
                                                      const EphemerisPoint* last, double tFirst,
                                                      double tLast, const ImgFrame& firstFrame,
                                                      std::span<const EphemerisPoint> points) {
  const double rate1 = first ? first->values[kEphRate] : 0.0;
  const double rate2 = last ? last->values[kEphRate] : 0.0;
  if (rate1 == 0.0 || rate2 == 0.0) return std::nullopt;
  const std::optional<EphemerisPoint> mid = InterpolateEphemeris(points, (tFirst + tLast) / 2.0);
  if (!mid) return std::nullopt;
  EphemerisMotion m;
  m.motion1 =
      SpeedPAToMotionVector({rate1, first->values[kEphPositionAngle]}, firstFrame.pixelScale(),
                            firstFrame.orientation(), firstFrame.flipped());
  m.motion2 =
      SpeedPAToMotionVector({rate2, last->values[kEphPositionAngle]}, firstFrame.pixelScale(),
                            firstFrame.orientation(), firstFrame.flipped());
  m.x = mid->values[kEphPixelX];
  m.y = mid->values[kEphPixelY];
  m.interpolated = *mid;
  return m;
}
