#pragma once
// Identifying the navigator's tracks with known objects: the match tolerances in force, the
// comparison of every track with the objects' computed positions, and the designation the
// existing-observations query is asked for.

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "foundation/orbit_record.h"
#include "imagemodel/track_record.h"
#include "imagemodel/wcs_solution.h"
#include "orbits/known_object_settings.h"
#include "orbits/position_request.h"
#include "platform/messages.h"

class CConfig;
struct ScriptRunParams;

namespace review {

// To the navigator: lParam 0 closes the "In Progress" window, non-zero opens a fresh one.
constexpr unsigned kMsgKnownObjectProgressWindow = 32775;
// Posted to the navigator when the comparison has ended, cancelled or not.
constexpr unsigned kMsgKnownObjectMatchDone = 32796;

// The request's times, exposures and computation values for matching tracks: the first
// frame's time stands in both time fields.
void FillTrackMatchRequest(PositionRequest& request, const KnownObjectSettings& settings,
                           double firstTime, double firstExposure, double lastExposure);

// What the navigator reports when the orbit database load ends without orbits (lParam of
// kMsgElementLoadEnd); empty for any other ending.
std::string_view OrbitLoadFailureText(platform::LPARAM result);

// The settings with the automatic run's match overrides that were given, then, with a script
// in control, the script's three match values.
KnownObjectSettings MatchTolerances(KnownObjectSettings settings, const CConfig* autoRunOverrides,
                                    const ScriptRunParams* script);

// The "In Progress" window as the comparison reaches it from its thread.
class KnownObjectMatchProgress {
 public:
  virtual ~KnownObjectMatchProgress() = default;
  virtual bool CancelRequested() const = 0;
  virtual void ShowPercent(int percent) = 0;
};

// Where an item of a comparison stands on the first frame and how it moves.
struct KnownObjectProbe {
  int x = 0, y = 0;
  double speed = 0.0;          // arcsec per minute
  double positionAngle = 0.0;  // degrees
};

// What a comparison attaches known objects to: the navigator's tracks, the fast tracks.
class KnownObjectMatchItems {
 public:
  virtual ~KnownObjectMatchItems() = default;
  virtual std::size_t Count() const = 0;
  // Drops item i's known object and tells where it stands.
  virtual KnownObjectProbe Clear(std::size_t i) = 0;
  virtual void Attach(std::size_t i, OrbitRecord& object, double distanceArcsec) = 0;
};

// Replaces objects by the request's computed positions and empties its results. Every item
// loses its known object, which lived in the replaced list.
void TakeComputedPositions(PositionRequest& request, std::vector<OrbitRecord>& objects,
                           KnownObjectMatchItems& items);
void TakeComputedPositions(PositionRequest& request, std::vector<OrbitRecord>& objects,
                           std::span<TrackRecord> tracks);

// Compares every item in order with objects and attaches the nearest that agrees; the names of
// matched objects are cut at their parenthesis. Stops at a cancel before the next comparison,
// the item at hand having lost its match; false then.
bool MatchWithKnownObjects(KnownObjectMatchItems& items, std::span<OrbitRecord> objects,
                           const KnownObjectSettings& tolerances, const WCSSolution& plate,
                           KnownObjectMatchProgress& progress);

// Compares every track in order with objects by the track's first-frame position, calcSpeed
// and calcPA, and attaches the match (ObjDist in arcminutes). A track that finds none has no
// known object; the other known-object fields keep their values. The names of matched objects
// are cut at their parenthesis. Stops at a cancel before the next comparison; false then.
bool MatchTracksWithKnownObjects(std::span<TrackRecord> tracks, std::span<OrbitRecord> objects,
                                 const KnownObjectSettings& tolerances, const WCSSolution& plate,
                                 KnownObjectMatchProgress& progress);

// The navigator's side of the comparison thread; called from that thread.
class KnownObjectMatchPort {
 public:
  virtual ~KnownObjectMatchPort() = default;
  // Sent: run on the navigator's thread while the worker waits.
  virtual void OpenProgress() = 0;  // a fresh "In Progress" window
  virtual void CloseProgress() = 0;
  virtual KnownObjectMatchProgress& Progress() = 0;
  // Clears the match busy flag and posts kMsgKnownObjectMatchDone; the worker's last act.
  virtual void PostMatchDone() = 0;
};

// The comparison on a thread of its own; the tracks and objects stay untouched by the owner
// until the done message arrives.
class KnownObjectMatchWorker {
 public:
  explicit KnownObjectMatchWorker(KnownObjectMatchPort& port) : port_(port) {}
  ~KnownObjectMatchWorker() { Join(); }
  KnownObjectMatchWorker(const KnownObjectMatchWorker&) = delete;
  KnownObjectMatchWorker& operator=(const KnownObjectMatchWorker&) = delete;

  // plate: the first frame's solution; none (no first frame) compares nothing.
  void Start(std::span<TrackRecord> tracks, std::span<OrbitRecord> objects,
             const KnownObjectSettings& tolerances, std::optional<WCSSolution> plate);
  void Start(std::unique_ptr<KnownObjectMatchItems> items, std::span<OrbitRecord> objects,
             const KnownObjectSettings& tolerances, std::optional<WCSSolution> plate);
  void Join();

 private:
  void Run(std::span<OrbitRecord> objects, KnownObjectSettings tolerances,
           std::optional<WCSSolution> plate);

  KnownObjectMatchPort& port_;
  std::unique_ptr<KnownObjectMatchItems> items_;
  std::thread thread_;
};

// The designation whose observations "Download Observations" asks for: the number text
// without blanks and parentheses when it holds a letter, a digit or '~', else the name cut
// before a blank and '(' and without trailing blanks.
std::string DownloadDesignation(const OrbitRecord& object);

// Why a match cannot start, as the navigator reports it; nothing when it can.
struct KnownObjectMatchStart {
  bool settingsConfigured = false;
  bool busy = false;
  bool hasFirstFrame = false;
  bool plateSolved = false;
};
enum class KnownObjectMatchRefusal {
  kNone,
  kUnconfigured,  // error box
  kBusy,          // reported
  kNoFirstFrame,  // silent
  kNoPlate,       // reported
};
KnownObjectMatchRefusal CheckKnownObjectMatchStart(const KnownObjectMatchStart& state);
// The text a refusal shows; empty for a silent one.
std::string_view KnownObjectMatchRefusalText(KnownObjectMatchRefusal refusal);

}  // namespace review
