#pragma once
// The custom confidence model: the features of a list's tracks go to the outside program
// svm-predict ("-b 1") with the user's model file, and one probability per track comes back.
// Every refusal shows its box captioned "Error" without an owner.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tracker/confidence_features.h"

class CConfig;

// One entry per feature of the classifier's vector.
struct FeatureScaleTables {
  std::vector<double> lowerBounds;
  std::vector<double> upperBounds;
  std::vector<double> divisors;  // 0: the clamped value as it is
};

FeatureScaleTables BuildFeatureScaleTables();

// One line of svm-predict's input: "+1" (or "-1" for a Label above 1), then " n:value" for
// features 1 to 16, clamped and scaled by the tables, and "\r\n".
std::string SvmInputLine(const ConfidenceFeatures& features, const FeatureScaleTables& tables);

// The second token of every line after the first, as a number. Lines end at CR or LF; a line
// without a second token gives nothing.
std::vector<double> ParseSvmOutput(std::string_view text);

constexpr int kSvmPredictTimeoutMs = 20000;

struct SvmRunOptions {
  bool autoRunActive = false;          // the override file may pick the model file
  const CConfig* overrides = nullptr;  // the automatic run's override file
  int timeoutMs = kSvmPredictTimeoutMs;
};

// Runs svm-predict over inputPath with the stored settings; gives the path of the output it
// wrote. On a refusal or a time-out no output file is left.
std::optional<std::string> RunSvmPredict(std::string_view inputPath,
                                         const SvmRunOptions& options = {});

// One probability per record, in ascending TrackIndex order. The input and output files of the
// data folder are removed afterwards.
std::optional<std::vector<double>> ClassifyTracksSvm(std::span<const ConfidenceFeatures> records,
                                                     const SvmRunOptions& options = {});
