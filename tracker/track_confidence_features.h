#pragma once
// The confidence of one track: eleven stamp stacks cut along it, the features measured on
// them, the motion refined from its thirds and the class of the built-in model.

#include <array>
#include <cstdint>
#include <span>

#include "imagemodel/track_record.h"
#include "tracker/confidence_features.h"
#include "tracker/track_stamps.h"

class ImgFrame;

inline constexpr std::int32_t kConfidenceStampSlots = 11;

// Mid-times of the first and second half, then of the first, second and third third.
using ConfidenceTimes = std::array<double, 5>;

// Class 1 (None) to 4 (High), also stored in out, which is cleared first; 0 when stamps holds
// fewer than kConfidenceStampSlots slots. A track not yet refined gets the motion and start
// measured on its thirds. With the frames' own plate solutions (the first frame's first) the
// stacks, and so the motion, follow the sky of the first frame's pixels. Safe on several threads
// for distinct tracks, records and stamp sets once the set's median and spread stacks exist (the
// first call brings them into being and must run alone).
std::int32_t ComputeTrackConfidence(std::int32_t referenceTimeMode, ImgFrame& first,
                                    TrackRecord& track, ConfidenceFeatures& out,
                                    TrackStampSet& stamps, const ConfidenceTimes& times,
                                    std::int32_t sensitivity,
                                    std::span<const WCSSolution> frameSolutions = {});

// The motion and start of a track not yet refined, measured on its thirds as
// ComputeTrackConfidence measures them (same stamps, times and solutions); false, the track left
// as it was, when a third lies off the image.
bool RefineTrackOnThirds(std::int32_t referenceTimeMode, ImgFrame& first, TrackRecord& track,
                         TrackStampSet& stamps, const ConfidenceTimes& times,
                         std::span<const WCSSolution> frameSolutions = {});
