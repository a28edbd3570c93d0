#pragma once
// The mid time of an image set for requests that take one time for the whole set.

#include <optional>
#include <span>

#include "foundation/time_conversions.h"
#include "orbits/online_compute_client.h"

struct FrameTime {
  double obsTime = 0.0;   // the header time, seconds since 1970 UTC
  double exposure = 0.0;  // seconds
};

// The middle frame's (count/2) time moved to mid-exposure by the observatory's time reference
// (unless midTimeSet: the times already are mid times) and shifted by its enabled offset.
// None without an active observatory (after "Please specify observatory settings.") or frames.
std::optional<double> GetDatasetMidTime(const std::optional<ObservationTiming>& observatory,
                                        std::span<const FrameTime> frames, bool midTimeSet,
                                        const ComputeLog& log);
