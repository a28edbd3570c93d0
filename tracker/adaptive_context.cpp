#include "tracker/adaptive_context.h"

#include "imagemodel/img_frame.h"
#include "imagemodel/run_frames_port.h"
#include "tracker/motion_steps.h"

AdaptiveTrackerContext MakeAdaptiveContext(RunFramesPort& frames) {
  AdaptiveTrackerContext c;
  double interval = 0.0;
  frames.GetDatasetTiming(c.medianExposure, interval);
  const ImgFrame* first = frames.FirstFrame();
  c.imageCount = static_cast<int>(frames.RunFrames().size());
  if (!first) return c;
  c.hasPlateSolution = first->plateSolutionValid();
  c.pixelScale = first->pixelScale();
  c.naxis1 = first->width();
  c.naxis2 = first->height();
  c.buildSteps = [first](const AdaptiveTrackerSettings& s) {
    std::vector<MotionStepRow> rows;
    for (const MotionStep& m : BuildMotionSteps(*first, s.Granularity, s.RateStart, s.Step))
      rows.push_back({m.rate, m.changedFrames, m.travel});
    return rows;
  };
  c.countLimited = [first](const AdaptiveTrackerSettings& s, std::span<const MotionStepRow> rows) {
    std::vector<double> rates;
    for (const MotionStepRow& r : rows) rates.push_back(r.secondsPerPixel);
    const PlateGeometry geometry{first->pixelScale(), first->orientation(), first->flipped()};
    const MotionLimits limits{s.LimitSpeed != 0, s.SpeedMin, s.SpeedMax,
                              s.LimitPA != 0,    s.PAMin,    s.PAMax};
    return CountLimitedVectors(rates, geometry, limits);
  };
  return c;
}
