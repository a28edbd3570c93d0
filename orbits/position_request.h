#pragma once
// One known-object position computation: what the requesting window fills in, and what the
// position thread gives back through message 32774 (lParam 3) before it frees the request.

#include <cstdint>
#include <optional>
#include <vector>

#include "foundation/orbit_record.h"
#include "foundation/time_conversions.h"
#include "imagemodel/wcs_solution.h"
#include "orbits/orbit_exchange_record.h"
#include "platform/messages.h"
#include "reports/observatory.h"

inline constexpr std::int32_t kPositionRequestKnownObjects = 300;
inline constexpr std::int32_t kPositionRequestTracks = 301;
inline constexpr std::int32_t kPositionRequestUncertainty = 302;

// lParam of 32774 when the positions are computed; the message's data holds the request.
inline constexpr platform::LPARAM kPositionsComputed = 3;

// The first frame as the computation reads it, copied by the requester on the main thread.
struct PositionRequestFrame {
  WCSSolution wcs;
  std::int32_t width = 0, height = 0;
  std::optional<double> fieldDiagonalArcmin;  // nothing when the field size is unknown
};

struct PositionRequest {
  platform::WindowHandle mainWindow;    // set by StartPositionComputation
  platform::WindowHandle notifyWindow;  // receives the result; none: nobody is told

  // Inputs.
  PositionRequestFrame frame;
  std::optional<Observatory> observatory;  // the active one
  ObservationTiming timing;                // its time reference and clock offset
  bool stackedSet = false;
  double searchMargin = 0.0;               // degrees
  double firstTime = 0.0, lastTime = 0.0;  // seconds since 1970
  double firstExposure = 0.0, lastExposure = 0.0;
  bool largerCometWindow = false;
  bool precise = false;
  std::int32_t instancesMinusOne = 0;  // 0-15
  std::int32_t kind = kPositionRequestKnownObjects;

  // Outputs.
  double referenceJulianDate = 0.0;
  std::vector<const OrbitRecord*> candidates;  // into the database list, not owned
  std::vector<OrbitExchangeRecord> results;    // the receiver may move them out
};
