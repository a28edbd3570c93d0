#pragma once
// ApplyObject: the "Apply Object..." command of the image viewer's overlay settings. The user
// picks an object (or the orbit of observations); its ephemeris at the loaded frames' time
// comes from a legacy Find_Orb run, a running instance or the compute-request engine, and ends
// in the viewer's ephemeris panel.

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "foundation/orbit_record.h"
#include "orbits/apply_object.h"

struct Observatory;
struct TargetElements;

inline constexpr int kApplyFromObject = 0;
inline constexpr int kApplyFromObservations = 1;

struct ApplyObjectChoice {
  int source = kApplyFromObservations;
  std::optional<OrbitRecord> object;
};

// What the flow reaches; unset links stand for what is not there.
struct ApplyObjectLinks {
  // The "Apply Object Data" window, run modally; nothing after Cancel.
  std::function<std::optional<ApplyObjectChoice>()> choose;
  // The first and last loaded frames (one entry for one frame); nothing when one is missing.
  std::function<std::optional<std::vector<ApplyObjectFrame>>()> frames;
  std::function<const Observatory*()> observatory;
  std::function<bool()> stackedSet;
  // Into the viewer's panel, with its overlay font rebuilt and a redraw; nothing without it.
  std::function<void(const EphemerisValues&)> show;
  // The instance window with the viewer's target kind.
  std::function<void()> openInstanceWindow;
  std::function<void(std::unique_ptr<TargetElements>)> startOnline;
  // The overlay settings window shown again on top, where it was.
  std::function<void()> raiseOverlaySettings;
  std::function<void(std::string_view)> status;
  int limitMs = kFindOrbPositionsLimitMs;
};

void ApplyObject(const ApplyObjectLinks& links);
// The legacy run for an object; also the known-objects list's "Apply Object Information".
void ApplyObjectLegacy(const ApplyObjectLinks& links, const OrbitRecord& object);
// The known-objects list's "Apply Object Information": the legacy run, or a request of the
// viewer's kind to the compute-request engine.
void ApplyObjectInformation(const ApplyObjectLinks& links, const OrbitRecord& object);
// The one time of the request, or nothing after an "Error" box.
std::optional<double> ApplyObjectTimes(const ApplyObjectLinks& links);
// An instance's answer: its first point to the viewer, or an "Error" box.
void ApplyObjectEphemerisFile(const ApplyObjectLinks& links, std::string_view path);
