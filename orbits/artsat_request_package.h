#pragma once
// The request files of a satellite request in the work folder and their packed, compressed
// form: observer-info.txt (with the height), requested-jd.txt, requested-objects.dat (the
// element-set sources), requested-tle-refresh.dat and requested-filters.dat.

#include <array>
#include <optional>
#include <string>

#include "astrometry/zip_file.h"
#include "orbits/artsat_request.h"
#include "orbits/compute_request_files.h"
#include "orbits/online_compute_client.h"
#include "reports/observatory.h"

inline constexpr std::int32_t kArtSatPackageKind = 700;

struct ArtSatPackageInputs {
  const Observatory* observatory = nullptr;  // the active one
  std::optional<OwnObserverSite> ownSite;    // replaces the observatory when set
  // The match settings' switches: element sets from the TLE propagator, from SpaceTrack and
  // from the second outside catalogue.
  std::array<bool, 3> sources = {false, true, false};
  std::string propagatorTles;  // appended when the first switch is set; empty: none
};

// The observer-info.txt text; none without a site.
std::optional<std::string> ObserverInfoText(const ArtSatPackageInputs& inputs);

// Writes and packs the files; header receives what the upload sends. Logs its first failure.
bool BuildArtSatRequestPackage(const ArtSatRequest& request, const ArtSatPackageInputs& inputs,
                               const ComputeLog& log, ComputeRequestHeader& header,
                               const ZipHelpers& zip = {});
