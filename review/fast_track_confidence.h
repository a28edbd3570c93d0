#pragma once
// The confidence class of a fast track from its hit count and score.

#include <cstdint>
#include <string_view>

namespace review {

// 1 "None", 2 "Low", 3 "Med", 4 "High".
std::int32_t FastTrackConfidence(int hits, double score);
// "High", "Med", "Low" or "None" (also for a class not computed).
std::string_view FastTrackConfidenceText(std::int32_t confidenceClass);

}  // namespace review
