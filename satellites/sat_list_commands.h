#pragma once
// The satellite list's context commands: its selected entries handed to the TLE propagator.

#include <functional>
#include <optional>
#include <span>
#include <string>

#include "satellites/sat_entry.h"
#include "satellites/tle_propagator_port.h"

inline constexpr int kSatListAddToPropagator = 33945;
inline constexpr int kSatListAttachToDataset = 33962;
inline constexpr int kSatListAttachToPlanner = 33963;
inline constexpr int kSatListAttachToViewer = 33964;

// Runs the command on the selected entries in row order; nothing without one. startViewerQuery,
// when set, starts the satellite plot's track query once the request file is written. Returns
// the text of the error box when the request file cannot be written.
std::optional<std::string> HandSatListToPropagator(int command,
                                                   std::span<const SatEntry* const> selected,
                                                   TlePropagatorPort& port,
                                                   const std::function<void()>& startViewerQuery);
