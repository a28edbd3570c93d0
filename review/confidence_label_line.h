#pragma once
// The training label of one track as the Track - Combine window appends it to
// conf-info-raw.dat: the set's first image, the track's number, the user's label, 24 of the
// track's confidence features and the layout mark.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "imagemodel/track_record.h"
#include "imagemodel/wcs_solution.h"
#include "tracker/confidence_features.h"

class ImgFrame;

inline constexpr const char* kConfidenceLabelFile = "/conf-info-raw.dat";
inline constexpr std::int32_t kConfidenceLabelLayout = 0x1FFFF;
inline constexpr std::size_t kConfidenceLabelFeatureCount = 24;
inline constexpr std::size_t kConfidenceLabelNameLimit = 4095;

// 0 "True: Important", 1 "True: Normal", 2 "False: Important", 3 "False: Normal".
enum class ConfidenceLabel : std::int32_t {
  kTrueImportant = 0,
  kTrueNormal = 1,
  kFalseImportant = 2,
  kFalseNormal = 3,
};

// The features of the line, in file order.
std::array<double, kConfidenceLabelFeatureCount> ConfidenceLabelFeatures(
    const ConfidenceFeatures& features);

// At most kConfidenceLabelNameLimit characters, every '"', '\'' and ',' as '_'.
std::string ConfidenceLabelName(std::string_view imagePath);

// One CR LF ended line of 28 comma-separated fields.
std::string FormatConfidenceLabelLine(std::string_view imagePath, std::int32_t trackNumber,
                                      ConfidenceLabel label, const ConfidenceFeatures& features);

// The track's features as the navigator's confidence computes them (the track may be refined on
// the way), along the sky with the frames' own plate solutions; nothing for a snapshot-only set,
// whose frames hold no pixels.
std::optional<ConfidenceFeatures> ComputeLabelFeatures(
    ImgFrame& first, TrackRecord& track, std::int32_t referenceTime, std::int32_t sensitivity,
    std::span<const WCSSolution> frameSolutions = {});
