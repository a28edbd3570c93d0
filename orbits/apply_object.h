#pragma once
// One object's ephemeris for the image viewer's ephemeris panel: the one time of the loaded
// frames, the legacy Find_Orb run with code 106, and the answers it and a running instance
// give.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "foundation/orbit_record.h"
#include "orbits/find_orb_run.h"
#include "orbits/orbit_exchange_record.h"
#include "viewer/viewer_info_panels.h"

struct Observatory;

struct ApplyObjectFrame {
  double obsTime = 0.0;   // the header time, seconds since 1970 UTC
  double exposure = 0.0;  // seconds
};

// The values or why there are none (the text of the "Error" box).
struct ApplyObjectOutcome {
  std::optional<EphemerisValues> values;
  std::string error;
};

// The Julian Date of the mean of the first and last frame's mid-exposure times (as stored for
// a stacked set or without an observatory), plus the enabled DATE-OBS offset. None, with the
// reason in error, without frames.
std::optional<double> ApplyObjectTime(std::span<const ApplyObjectFrame> frames,
                                      const Observatory* observatory, bool stackedSet,
                                      std::string& error);

EphemerisValues ApplyObjectValuesOf(const OrbitExchangeRecord& record);

struct ApplyObjectLegacyJob {
  std::string executable;  // the legacy executable; its folder holds the exchange files
  OrbitRecord object;
  double julianDate = 0.0;
  const Observatory* observatory = nullptr;
  int limitMs = kFindOrbPositionsLimitMs;
};

// Writes the request files, runs "zobs.txt 106" in the executable's folder (killed after the
// limit) and reads the first record of its result.
ApplyObjectOutcome RunApplyObjectLegacy(const ApplyObjectLegacyJob& job);

// The result file of the run: a version word, a count of at least 1 and a whole first record.
ApplyObjectOutcome ReadApplyObjectResult(std::string_view path);

// The first point of an instance's ephemeris text.
ApplyObjectOutcome ReadApplyObjectEphemerisFile(std::string_view path);
