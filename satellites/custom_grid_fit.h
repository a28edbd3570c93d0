#pragma once
// One Start of the custom-fit window on its worker thread: the input TLE's RMSE, a compute
// device for the run and the grid search.

#include <array>
#include <optional>
#include <span>

#include "satellites/custom_fit_settings.h"
#include "satellites/grid_fit.h"
#include "satellites/sgp4_satellite.h"
#include "satellites/tle_fit_observation.h"

class ComputeChoicePort;

struct CustomGridFitInputs {
  std::span<const TleFitObservation> observations;
  std::span<const std::array<double, 3>> observerPositions;
  CustomFitSettings settings;
  Sgp4Satellite syncedTle;
  std::optional<double> bestRmse;      // of every result since the window opened
  std::optional<double> previousRmse;  // of the last search
};

inline constexpr int kMaxGridFitObservations = 99;

// The RMSE of the synced TLE against the observations; nothing when the observation count is
// out of range (the reason logged).
std::optional<double> RunCustomGridFit(const ComputeChoicePort* choice, GridFitSink& sink,
                                       CustomGridFitInputs inputs);
