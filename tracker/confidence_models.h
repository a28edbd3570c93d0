#pragma once
// The built-in confidence models: penalty points for weak or suspicious features of a track,
// and the confidence class of the points.

#include <cstdint>

#include "tracker/confidence_features.h"

// Scores of the "Low", "Balanced" and "High" sensitivities; 0 is the best.
std::int32_t ClassifyModel1(const ConfidenceFeatures& f);
std::int32_t ClassifyModel2(const ConfidenceFeatures& f);
std::int32_t ClassifyModel3(const ConfidenceFeatures& f);

// 4 (High) for a score of 0 down to 1 (None) from 3 on; a faint track is at most 3.
std::int32_t ConfidenceClassFromScore(std::int32_t score, const ConfidenceFeatures& f);
// Sensitivity 0 "Balanced", 1 "Low", 2 "High"; others as 0.
std::int32_t ClassifyConfidence(const ConfidenceFeatures& f, std::int32_t sensitivity);
