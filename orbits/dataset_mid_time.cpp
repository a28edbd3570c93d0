#include "orbits/dataset_mid_time.h"

std::optional<double> GetDatasetMidTime(const std::optional<ObservationTiming>& observatory,
                                        std::span<const FrameTime> frames, bool midTimeSet,
                                        const ComputeLog& log) {
  if (!observatory) {
    if (log) log("Please specify observatory settings.", kComputeLogLevel);
    return std::nullopt;
  }
  if (frames.empty()) return std::nullopt;
  const FrameTime& f = frames[frames.size() / 2];
  return ComputeObservationMidTime(f.obsTime, f.obsTime, f.exposure, f.exposure, *observatory,
                                   midTimeSet, *observatory);
}
