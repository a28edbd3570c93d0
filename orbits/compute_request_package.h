#pragma once
// The packages of orbit, ephemeris, photometry and precise-position requests: each writes its
// request files into the work folder, packs them under its package kind and reports what the
// upload sends. The first failure is logged and ends the build.

#include <optional>
#include <span>
#include <vector>

#include "astrometry/zip_file.h"
#include "foundation/orbit_record.h"
#include "orbits/compute_request.h"
#include "orbits/compute_request_files.h"
#include "orbits/compute_request_upload.h"
#include "orbits/online_compute_client.h"
#include "reports/observatory.h"

// Where an ephemeris request's times come from, gathered by the requester on the main thread.
struct EphemerisTimeSources {
  std::vector<double> imageTimes;  // kind 100: the entries' mid-exposure seconds, list order
  // Kind 101: the planner's row Julian Dates while its row table is in use.
  std::optional<std::vector<double>> plannerRows;
  std::vector<double> viewerJulianDates;  // kind 102
};

struct RequestPackageContext {
  const Observatory* observatory = nullptr;  // the active one
  std::optional<OwnObserverSite> ownSite;    // replaces the observatory when set
  EphemerisTimeSources times;
  ComputeLog log;
  ZipHelpers zip;
};

// The Julian Dates of a kind 100, 101 or 102 request; empty for another kind.
std::vector<double> TargetRequestTimes(const TargetElements& target,
                                       const EphemerisTimeSources& sources);

bool BuildOrbitRequestPackage(ComputeRequest& request, ObservationCopyCounter& counter,
                              const RequestPackageContext& context, ComputeRequestHeader& header);
bool BuildEphemerisRequestPackage(const TargetElements& target,
                                  const RequestPackageContext& context,
                                  ComputeRequestHeader& header);
// Consumes the target's photometry sets.
bool BuildPhotometryRequestPackage(TargetElements& target, const RequestPackageContext& context,
                                   ComputeRequestHeader& header);
bool BuildPositionsRequestPackage(std::int32_t kind, std::span<const OrbitRecord* const> records,
                                  double referenceJulianDate, const RequestPackageContext& context,
                                  ComputeRequestHeader& header);
