#include "orbits/position_computation.h"

#include <cmath>
#include <cstdint>
#include <ctime>
#include <string>

#include "foundation/time_conversions.h"
#include "orbits/find_orb_sandbox.h"
#include "orbits/instance_deal.h"
#include "orbits/position_exchange_files.h"

SkyPosition FieldCentre(const PositionRequestFrame& frame) {
  SkyPosition centre = frame.wcs.PixelToSky(frame.width / 2, frame.height / 2);
  centre.ra = std::fmod(centre.ra + 720.0, 360.0);
  return centre;
}

double ReferenceMidTime(const PositionRequest& r) {
  return ComputeObservationMidTime(r.firstTime, r.lastTime, r.firstExposure, r.lastExposure,
                                   r.timing, r.stackedSet, r.timing);
}

double JulianDateOfTime(double seconds) {
  const auto whole = static_cast<std::int64_t>(seconds);
  const std::tm* c = TimeToCalendarUtc(&whole);
  if (!c) return 0.0;
  return DateToJulianDate(c->tm_year + 1900, c->tm_mon + 1, c->tm_mday, c->tm_hour, c->tm_min,
                          c->tm_sec + (seconds - static_cast<double>(whole)));
}

namespace {

std::vector<OrbitExchangeRecord> ReturnedRecords(int index, FindOrbInstanceOutcome outcome) {
  if (outcome != FindOrbInstanceOutcome::kSucceeded) return {};
  const std::string sandbox = GetFindOrbSandboxFolder(kFirstPositionSandbox + index);
  if (sandbox.empty()) return {};
  return ReadPositionResultFile(sandbox + "/" + std::string(kPositionResultFileName));
}

// The candidates of one share, each at what the instance returned for it.
std::vector<CandidateResult> ShareResults(std::span<const OrbitRecord* const> candidates, int count,
                                          int index, std::vector<OrbitExchangeRecord> returned) {
  std::vector<const OrbitRecord*> share;
  for (std::size_t k = 0; k < candidates.size(); ++k)
    if (DealtToInstance(k, count, index)) share.push_back(candidates[k]);
  return PreciseOverTwoBody(share, std::move(returned));
}

}  // namespace

std::vector<CandidateResult> MergeInstanceResults(
    std::span<const OrbitRecord* const> candidates,
    std::span<const FindOrbInstanceOutcome> outcomes) {
  const int count = static_cast<int>(outcomes.size());
  std::vector<std::vector<CandidateResult>> shares;
  for (int i = 0; i < count; ++i)
    shares.push_back(ShareResults(candidates, count, i, ReturnedRecords(i, outcomes[i])));
  return MergeRoundRobin(std::move(shares));
}
