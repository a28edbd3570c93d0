#pragma once
// The GNSS astrometry check of the IOD report window: the request file of the observations, the
// run thread of the online check and the report of its answer.

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "orbits/artsat_request.h"
#include "satellites/iod_site_observations.h"

inline constexpr std::int32_t kArtSatKindGnssCheck = 107;
inline constexpr double kGnssMaxSpanSeconds = 86400.0;
inline constexpr int kGnssMaxObservations = 1000;

struct GnssRequestSummary {
  double span = 0.0;  // latest minus earliest observation time, seconds
  int count = 0;
};

// The request file's text for the observations in their list order.
std::string GnssRequestText(std::span<const IodSiteObservation> observations,
                            GnssRequestSummary& summary);

// Writes tle_propagator/000-request-tle-gen.txt of the data folder (the folder made when
// missing); false when it cannot be written.
bool SaveGnssRequestFile(std::span<const IodSiteObservation> observations,
                         GnssRequestSummary& summary);

// Why a check of these observations is refused; none when it may start.
std::optional<std::string> GnssRequestRefusal(const GnssRequestSummary& summary);

// A request of kind 107 with one requested time of 0.
std::unique_ptr<ArtSatRequest> MakeGnssCheckRequest();

// The text of observations_gnss_check.txt for the answer's entries.
// moduleAddress ends it: where the original GNSS astrometry module is found.
std::string GnssCheckReport(std::span<const SatEntry> results,
                            std::span<const IodSiteObservation> observations,
                            std::string_view moduleAddress);

struct GnssCheckHooks {
  std::function<bool(ArtSatRequest&)> compute;  // the online service fills the results
  std::function<void(std::string)> log;
  // Blocking 32850 with the request: the window writes the report during the call.
  std::function<void(ArtSatRequest&)> deliver;
  std::function<void()> finished;  // clears the window's busy flag
};

void GnssCheckThread(std::unique_ptr<ArtSatRequest> request, const GnssCheckHooks& hooks);
