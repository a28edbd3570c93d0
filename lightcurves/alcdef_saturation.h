#pragma once
// Points of an ALCDEF export whose target peaked at the detector's saturation level on its
// image: their magnitudes read too faint, so the export asks before they go out.

#include <optional>
#include <string>
#include <string_view>

#include "photometry/photo_set.h"

inline constexpr int kDefaultSaturationLevel = 65535;

struct AlcdefSaturation {
  int saturated = 0, points = 0;
  int highest = 0;        // ADU, over the saturated points
  std::string firstDate;  // of the earliest saturated point
};

// The level typed, or the refusal text in refusal.
std::optional<int> ReadAlcdefSaturationLevel(std::string_view text, std::string& refusal);
// Over every entry of every set; an entry without a measured peak is never saturated.
AlcdefSaturation AlcdefSaturatedPoints(const PhotoSetList& sets, int level);
std::string AlcdefSaturationQuestion(const AlcdefSaturation& found, int level);
