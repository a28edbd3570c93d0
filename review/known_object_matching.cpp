/*
 * Matches tracks, or other items behind the same interface, with the computed positions of known
 * objects. Computed results first replace the object list, then each item is cleared, compared
 * and, on agreement, given a pointer into that list. The comparison can run directly or on a
 * worker thread that reports through a port. Because items point into the object list, the list
 * must not be reallocated or emptied while matches are in use without clearing the items first.
 */
#include "review/known_object_matching.h"

#include <cctype>
#include <cmath>

#include "foundation/override_file.h"
#include "imagemodel/wcs_solution.h"
#include "orbits/known_object_match.h"
#include "orbits/mpcorb.h"
#include "tracker/script_run_params.h"

namespace review {

namespace {

// A key without a value leaves the field as it was, so each tolerance can be overridden on its
// own.
void OverrideTolerance(const CConfig& overrides, std::string_view key, double& field) {
  if (const std::optional<std::string> value = overrides.GetOverrideValue(key))
    field = OverrideReal(*value);
}

bool IsDesignationCharacter(char c) {
  // std::isalnum is undefined for negative values, which a plain char can hold for non-ASCII
  // bytes.
  const unsigned char u = static_cast<unsigned char>(c);
  return std::isalnum(u) || c == '~';
}

bool IsDroppedFromNumber(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '(' || c == ')';
}

// Adapts a span of tracks to the item interface. It owns no records, so the tracks must outlive
// it.
class TrackItems : public KnownObjectMatchItems {
 public:
  explicit TrackItems(std::span<TrackRecord> tracks) : tracks_(tracks) {}
  std::size_t Count() const override { return tracks_.size(); }
  KnownObjectProbe Clear(std::size_t i) override {
    TrackRecord& track = tracks_[i];
    // Only the pointer is reset. Distance, speed, angle and magnitude of the old match stay, so
    // they mean something only while knownObject is set.
    track.knownObject = nullptr;
    return {track.X, track.Y, track.speed, track.positionAngle};
  }
  void Attach(std::size_t i, OrbitRecord& object, double distanceArcsec) override {
    TrackRecord& track = tracks_[i];
    track.knownObject = &object;
    // Arcseconds become arcminutes: 84 is stored as 1.4.
    track.knownObjectDistance = distanceArcsec / 60.0;
    track.reviewValue1 = 0.0;
    track.reviewValue2 = 0.0;
    track.knownObjectSpeed = object.computedSpeed;
    track.knownObjectPA = object.computedAngle;
    track.knownObjectMag = object.computedMagnitude;
  }

 private:
  std::span<TrackRecord> tracks_;
};

}  // namespace

void FillTrackMatchRequest(PositionRequest& request, const KnownObjectSettings& settings,
                           double firstTime, double firstExposure, double lastExposure) {
  request.searchMargin = settings.searchMargin;
  request.firstTime = request.lastTime = firstTime;
  request.firstExposure = firstExposure;
  request.lastExposure = lastExposure;
  request.largerCometWindow = settings.largerCometWindow != 0;
  request.precise = settings.precisePositions != 0;
  request.instancesMinusOne = settings.findOrbInstancesMinusOne;
  request.kind = kPositionRequestTracks;
}

void TakeComputedPositions(PositionRequest& request, std::vector<OrbitRecord>& objects,
                           KnownObjectMatchItems& items) {
  // Must come before the list is cleared, or the items would keep pointers to destroyed records.
  for (std::size_t i = 0; i < items.Count(); ++i) items.Clear(i);
  objects.clear();
  ExchangeListToOrbitRecords(objects, request.results);
  request.results.clear();
}

void TakeComputedPositions(PositionRequest& request, std::vector<OrbitRecord>& objects,
                           std::span<TrackRecord> tracks) {
  TrackItems items(tracks);
  TakeComputedPositions(request, objects, items);
}

std::string_view OrbitLoadFailureText(platform::LPARAM result) {
  if (result == kLoadFailed)
    return "MPCORB file cannot be read\r\nVerify correct path in Settings->MPCORB";
  if (result == kLoadCancelled) return "Load process aborted by user";
  return {};
}

KnownObjectSettings MatchTolerances(KnownObjectSettings settings, const CConfig* autoRunOverrides,
                                    const ScriptRunParams* script) {
  if (autoRunOverrides) {
    OverrideTolerance(*autoRunOverrides, "OBJ_MATCH_DISTANCE", settings.matchDistance);
    OverrideTolerance(*autoRunOverrides, "OBJ_MATCH_SPEED", settings.matchSpeed);
    OverrideTolerance(*autoRunOverrides, "OBJ_MATCH_PA", settings.matchAngle);
  }
  // Applied after the overrides, so an active script wins for all three values, even over a key
  // that was given.
  if (script && script->ScriptRunActive) {
    settings.matchDistance = script->MatchAsteroidDistance;
    settings.matchSpeed = script->MatchAsteroidSpeed;
    settings.matchAngle = script->MatchAsteroidPA;
  }
  return settings;
}

bool MatchWithKnownObjects(KnownObjectMatchItems& items, std::span<OrbitRecord> objects,
                           const KnownObjectSettings& tolerances, const WCSSolution& plate,
                           KnownObjectMatchProgress& progress) {
  const std::size_t count = items.Count();
  // An empty item list never enters the loop, so the division by n below cannot meet zero.
  const double n = static_cast<double>(count);
  for (std::size_t i = 0; i < count; ++i) {
    const KnownObjectProbe probe = items.Clear(i);
    progress.ShowPercent(static_cast<int>(static_cast<double>(i) / n * 100.0));
    // Asked after the clear and the progress report, so a cancelled item has lost its old match
    // and has been counted in the percentage, while later items are untouched.
    if (progress.CancelRequested()) return false;
    const SkyPosition sky = plate.PixelToSky(probe.x, probe.y);
    // Brings the right ascension into 0 to 360. fmod keeps the sign of its first operand, so the
    // shift comes first: -10 becomes 710 and then 350, while 370 becomes 1090 and then 10.
    const double ra = std::fmod(sky.ra + 720.0, 360.0);
    double distanceArcsec = 0.0;
    const OrbitRecord* match = FindMatchingKnownObject(
        tolerances, objects, ra, sky.dec, probe.speed, probe.positionAngle, distanceArcsec);
    if (!match) continue;
    // The search returns a pointer to const, so its index is used to reach the writable record.
    // This relies on the match lying inside objects.
    OrbitRecord& object = objects[match - objects.data()];
    // Changes the shared object list, not a copy, so the shortened name is seen by everyone who
    // reads the record.
    TrimNameAtParen(object.name);
    items.Attach(i, object, distanceArcsec);
  }
  return true;
}

bool MatchTracksWithKnownObjects(std::span<TrackRecord> tracks, std::span<OrbitRecord> objects,
                                 const KnownObjectSettings& tolerances, const WCSSolution& plate,
                                 KnownObjectMatchProgress& progress) {
  TrackItems items(tracks);
  return MatchWithKnownObjects(items, objects, tolerances, plate, progress);
}

void KnownObjectMatchWorker::Start(std::span<TrackRecord> tracks, std::span<OrbitRecord> objects,
                                   const KnownObjectSettings& tolerances,
                                   std::optional<WCSSolution> plate) {
  Start(std::make_unique<TrackItems>(tracks), objects, tolerances, std::move(plate));
}

void KnownObjectMatchWorker::Start(std::unique_ptr<KnownObjectMatchItems> items,
                                   std::span<OrbitRecord> objects,
                                   const KnownObjectSettings& tolerances,
                                   std::optional<WCSSolution> plate) {
  // The previous run must end first: it still uses items_, and assigning to a joinable std::thread
  // terminates the program.
  Join();
  items_ = std::move(items);
  // The thread gets its own copies of tolerances and plate, but the span copies only the view. The
  // object records must stay alive and in place until the run ends.
  thread_ = std::thread(&KnownObjectMatchWorker::Run, this, objects, tolerances, std::move(plate));
}

void KnownObjectMatchWorker::Join() {
  if (thread_.joinable()) thread_.join();
}

void KnownObjectMatchWorker::Run(std::span<OrbitRecord> objects, KnownObjectSettings tolerances,
                                 std::optional<WCSSolution> plate) {
  if (plate) {
    // Closing first gives the comparison a fresh window even if one was still open.
    port_.CloseProgress();
    port_.OpenProgress();
    // The result is ignored because a cancelled run ends with the same done message as a complete
    // one.
    MatchWithKnownObjects(*items_, objects, tolerances, *plate, port_.Progress());
    port_.CloseProgress();
  }
  // Posted without a plate too, so whoever waits for the end of the match is released in either
  // case.
  port_.PostMatchDone();
}

std::string DownloadDesignation(const OrbitRecord& object) {
  const std::string& number = object.numberText;
  bool numbered = false;
  // One letter, digit or '~' is enough to use the number text. "()" has none and falls back to the
  // name.
  for (char c : number) numbered = numbered || IsDesignationCharacter(c);
  if (!numbered) {
    // Trimmed as a copy, so the record keeps its full name.
    std::string name = object.name;
    TrimNameAtParen(name);
    return name;
  }
  std::string designation;
  for (char c : number)
    if (!IsDroppedFromNumber(c)) designation.push_back(c);
  return designation;
}

KnownObjectMatchRefusal CheckKnownObjectMatchStart(const KnownObjectMatchStart& state) {
  // The order decides which reason is reported when several apply; a missing first frame is found
  // before its plate is asked about.
  if (!state.settingsConfigured) return KnownObjectMatchRefusal::kUnconfigured;
  if (state.busy) return KnownObjectMatchRefusal::kBusy;
  if (!state.hasFirstFrame) return KnownObjectMatchRefusal::kNoFirstFrame;
  if (!state.plateSolved) return KnownObjectMatchRefusal::kNoPlate;
  return KnownObjectMatchRefusal::kNone;
}

std::string_view KnownObjectMatchRefusalText(KnownObjectMatchRefusal refusal) {
  switch (refusal) {
    case KnownObjectMatchRefusal::kUnconfigured:
      return "Please configure settings\r\nMain Menu->Settings->Known Objects";
    case KnownObjectMatchRefusal::kBusy:
      return "Processing in progress -- please wait or cancel the operation";
    case KnownObjectMatchRefusal::kNoPlate:
      return "WCS coordinates must be present in the header of the first image";
    case KnownObjectMatchRefusal::kNone:
    case KnownObjectMatchRefusal::kNoFirstFrame:
      break;
  }
  return {};
}

}  // namespace review
