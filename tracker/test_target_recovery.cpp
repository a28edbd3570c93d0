#include "tracker/test_target_recovery.h"

#include <cmath>
#include <limits>

#include "foundation/positional_astronomy.h"
#include "foundation/printf_text.h"
#include "imagemodel/img_frame.h"
#include "platform/message_box.h"
#include "tracker/test_target.h"

namespace review {

namespace {

struct ClassCounts {
  double high = 0, med = 0, low = 0, none = 0, other = 0;
  void Add(std::int32_t confidenceClass) {
    switch (confidenceClass) {
      case 0:
      case 1:
        ++none;
        break;
      case 2:
        ++low;
        break;
      case 3:
        ++med;
        break;
      case 4:
        ++high;
        break;
      default:
        ++other;
    }
  }
  double total() const { return high + med + low + none + other; }
};

double Shift(double dt, double secondsPerPixel) {
  return secondsPerPixel == 0.0 ? 0.0 : dt / secondsPerPixel;
}

// The nearest track within the radius, first in list order among equals.
const TrackRecord* NearestTrack(std::span<const TrackRecord> tracks, double x, double y) {
  const TrackRecord* nearest = nullptr;
  double best = std::numeric_limits<double>::infinity();
  for (const TrackRecord& t : tracks) {
    const double d = std::hypot(t.X - x, t.Y - y);
    if (d < best) best = d, nearest = &t;
  }
  return best <= kRecoveryRadius ? nearest : nullptr;
}

void ErrorBox(platform::WindowHandle owner, std::string_view text) {
  platform::MessageBox(owner, text, "Error", platform::MB_OK);
}

}  // namespace

RecoveryShares EvaluateRecovery(std::span<const std::unique_ptr<ImgFrame>> frames,
                                const TestTargetSettings& s, const ProgressLogSink& log) {
  if (frames.empty() || !frames.front()) return {};
  if (!frames.back()) {
    log("TestTarget: [failed] Last image is NULL");
    return {};
  }
  const ImgFrame& first = *frames.front();
  if (!first.plateSolutionValid()) {
    log("TestTarget: [failed] First image lacks WCS information; please plate solve it.");
    return {};
  }
  const double tFirst = first.obsTime(), tLast = frames.back()->obsTime();
  const MotionVector motion = TestTargetMotion(s, first, tLast - tFirst);
  const double dt = tFirst - (tFirst + tLast) / 2.0;
  const double dx = Shift(dt, motion.rateX), dy = Shift(dt, motion.rateY);
  const TestTargetGridOrigin origin = GridOrigin(s, first.width(), first.height());
  ClassCounts found;
  double targets = 0, missed = 0;
  for (std::int32_t i = 0; i < s.NumY; ++i) {
    for (std::int32_t j = 0; j < s.NumX; ++j) {
      ++targets;
      const TrackRecord* t = NearestTrack(first.tracks, j * s.SpacingX + origin.x + dx,
                                          i * s.SpacingY + origin.y + dy);
      if (t)
        found.Add(t->confidenceClass);
      else
        ++missed;
    }
  }
  if (targets == 0) return {};
  auto pct = [targets](double count) { return count / targets * 100.0; };
  return {pct(found.high), pct(found.med), pct(found.low), pct(found.none),
          pct(missed + found.other)};
}

void EvaluateInjection(std::span<const std::unique_ptr<ImgFrame>> frames,
                       platform::WindowHandle owner, const ProgressLogSink& log) {
  if (frames.empty() || !frames.front())
    return ErrorBox(owner, "EvaluateInjection: First image is unavailable");
  if (frames.front()->placeholder)
    return ErrorBox(owner,
                    "EvaluateInjection: Test target analysis only available with FITS images");
  TestTargetSettings settings;
  if (!LoadTestTargetSettings(settings))
    return ErrorBox(owner,
                    "Test target settings have not been configured\r\nAction->Inject Test Targets");
  const RecoveryShares r = EvaluateRecovery(frames, settings, log);
  platform::MessageBox(owner,
                       PrintfText("high confidence=%.1f%%\r\n med confidence=%.1f%%\r\n low "
                                  "confidence=%.1f%%\r\n  no confidence=%.1f%%\r\n      not "
                                  "found=%.1f%%\r\n",
                                  r.high, r.med, r.low, r.none, r.notFound),
                       "Info", platform::MB_OK);
}

std::string FalseAlarmReport(std::span<const TrackRecord> tracks, const TrackFileMetadata& m) {
  ClassCounts c;
  for (const TrackRecord& t : tracks) c.Add(t.confidenceClass);
  const double total = c.total();
  const double stackPixels = static_cast<double>(m.numVectors) * static_cast<double>(m.imageWidth) *
                             static_cast<double>(m.imageHeight);
  auto rate = [&](double n) { return stackPixels > 0 ? n / stackPixels * 1e6 : 0.0; };
  auto pct = [&](double n) { return total > 0 ? n / total * 100.0 : 0.0; };
  return PrintfText(
      "Total false=%.0f (assumes all tracks are false)\r\n"
      "False rate conf high=%.3f false per 1e6 stack-px\r\n"
      "False rate conf med=%.3f false per 1e6 stack-px\r\n"
      "False rate conf low=%.3f false per 1e6 stack-px\r\n"
      "False rate conf none=%.3f false per 1e6 stack-px\r\n"
      "Pct false conf high=%.2f%%\r\nPct false conf med=%.2f%%\r\n"
      "Pct false conf low=%.2f%%\r\nPct false conf none=%.2f%%\r\n",
      total, rate(c.high), rate(c.med), rate(c.low), rate(c.none), pct(c.high), pct(c.med),
      pct(c.low), pct(c.none));
}

void EvaluatePfa(const std::optional<TrackFileMetadata>& metadata, const ImgFrame* first,
                 platform::WindowHandle owner) {
  if (!metadata)
    return ErrorBox(owner, "EvaluatePfa: No track file metadata exists for this track file");
  if (!first) return;
  if (first->placeholder)
    return ErrorBox(owner, "EvaluatePfa: This feature requires the FITS images to be loaded");
  platform::MessageBox(owner, FalseAlarmReport(first->tracks, *metadata), "Info", platform::MB_OK);
}

}  // namespace review
