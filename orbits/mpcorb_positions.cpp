// The known-object position computation of the database: two-body positions and candidates on
// the position thread, then the optional precise pass, and the result sent to the notify window.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "foundation/printf_text.h"
#include "orbits/candidate_results.h"
#include "orbits/find_orb_config.h"
#include "orbits/find_orb_instances.h"
#include "orbits/find_orb_sandbox.h"
#include "orbits/mpcorb.h"
#include "orbits/position_computation.h"
#include "orbits/position_exchange_files.h"
#include "orbits/position_request_files.h"
#include "orbits/two_body_positions.h"
#include "platform/message_box.h"

namespace {

constexpr int kMaxInstances = 16;

// Mirrors the progress window's cancel into a flag the two-body loop polls.
class CancelWatch {
 public:
  explicit CancelWatch(const ElementLoadProgress& progress)
      : flag_(progress.CancelRequested()), watcher_([this, &progress] {
          std::unique_lock lock(mutex_);
          while (!done_ && !flag_) {
            wake_.wait_for(lock, std::chrono::milliseconds(20));
            flag_ = progress.CancelRequested();
          }
        }) {}
  ~CancelWatch() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    wake_.notify_one();
    watcher_.join();
  }
  const std::atomic<bool>& flag() const { return flag_; }

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  std::atomic<bool> flag_ = false;
  std::thread watcher_;
};

}  // namespace

void SetPrecisePositionRoad(MPCORB& db, PrecisePositionRoad road) {
  db.precisePositionRoad_ = std::move(road);
}

void SetPositionLog(MPCORB& db, PositionLog log) {
  db.positionLog_ = std::move(log);
}

void SetFindOrbInstanceLimit(MPCORB& db, int limitMs) {
  db.instanceLimitMs_ = limitMs;
}

bool MPCORB::StartPositionComputation(std::unique_ptr<PositionRequest> request) {
  if (positionBusy_) {
    platform::MessageBox(mainWindow_, "Computation in progress -- please wait", "Error");
    return false;
  }
  // The computation reads the list that a load rewrites.
  if (loadBusy_) {
    platform::MessageBox(mainWindow_, "Loading in progress -- please wait", "Error");
    return false;
  }
  if (!request) return false;
  WaitForPositions();
  request->mainWindow = mainWindow_;
  request->results.clear();
  positionBusy_ = true;
  positionThread_ = std::thread(&MPCORB::PositionThread, this,
                                std::shared_ptr<PositionRequest>(std::move(request)));
  return true;
}

void MPCORB::PositionThread(std::shared_ptr<PositionRequest> request) {
  ComputeInitialPositions(*request);
  ComputePrecisePositions(*request);
  platform::SendMessage(mainWindow_, platform::MakeMessage(kMsgElementProgressWindow, 0, 0));
  if (request->notifyWindow) {
    platform::Message done = platform::MakeMessage(
        kMsgElementLoadEnd, reinterpret_cast<platform::WPARAM>(request.get()), kPositionsComputed);
    done.data = request;
    platform::SendMessage(request->notifyWindow, std::move(done));
  }
  request.reset();
  positionBusy_ = false;
}

void MPCORB::ShowPositionStatus(std::string_view text, int percent) {
  if (!progress_.Exists())
    platform::SendMessage(mainWindow_, platform::MakeMessage(kMsgElementProgressWindow, 0, 1));
  progress_.ShowStatus(text, percent);
}

void MPCORB::ComputeInitialPositions(PositionRequest& request) {
  ShowPositionStatus("Computing initial positions...", 0);
  progress_.SetCaption("Computing Precise Positions...");
  const double midTime = ReferenceMidTime(request);
  std::optional<GeodeticSite> site;
  if (request.observatory) site = SiteOfObservatory(*request.observatory);
  {
    const CancelWatch cancel(progress_);
    ComputeTwoBodyPositions(orbits_, midTime, site, &cancel.flag());
  }
  const CandidateRadii radii = CandidateSearchRadii(
      request.frame.fieldDiagonalArcmin, request.searchMargin, request.largerCometWindow);
  const SkyPosition centre = FieldCentre(request.frame);
  request.candidates = SelectCandidates(orbits_, centre.ra, centre.dec, radii);
  request.referenceJulianDate = JulianDateOfTime(midTime);
}

void MPCORB::ComputePrecisePositions(PositionRequest& request) {
  if (!request.precise) {
    request.results = ResultRecords(TwoBodyResults(request.candidates));
    return;
  }
  ShowPositionStatus("Computing precise positions...", 15);
  // Whatever a road fails to answer keeps its two-body position.
  std::vector<CandidateResult> results;
  if (IsFindOrbLegacyMode()) {
    results = ComputePrecisePositionsInSandboxes(request);
  } else {
    if (precisePositionRoad_)
      precisePositionRoad_(request,
                           [this] { return stopping_.load() || progress_.CancelRequested(); });
    results = PreciseOverTwoBody(request.candidates, std::move(request.results));
  }
  if (const std::optional<std::string> line = TwoBodyOnlyLine(results); line && positionLog_)
    positionLog_(*line);
  request.results = ResultRecords(std::move(results));
}

std::vector<CandidateResult> MPCORB::ComputePrecisePositionsInSandboxes(
    const PositionRequest& request) {
  std::string executable;
  if (!GetFindOrbExecutablePath(executable)) return TwoBodyResults(request.candidates);
  const int count = std::clamp(request.instancesMinusOne + 1, 1, kMaxInstances);
  const Observatory* observatory = request.observatory ? &*request.observatory : nullptr;
  for (int i = 0; i < count; ++i) {
    ShowPositionStatus(PrintfText("Creating FindOrb sandbox %i/%i...", i + 1, count), 15);
    PrepareFindOrbSandbox(true, executable, kFirstPositionSandbox + i);
    const std::string sandbox = GetFindOrbSandboxFolder(kFirstPositionSandbox + i);
    if (!WritePositionRequestFiles(mainWindow_, sandbox, observatory, request.referenceJulianDate,
                                   request.candidates, count, i))
      return TwoBodyResults(request.candidates);
    DeletePositionResult(sandbox);
  }
  ShowPositionStatus("Invoking FindOrb instances...", 30);
  const std::vector<FindOrbInstanceOutcome> outcomes = RunFindOrbInstances(
      executable, count, instanceLimitMs_, [this] { return progress_.CancelRequested(); },
      [this](std::string_view text, int percent) { ShowPositionStatus(text, percent); });
  ShowPositionStatus("Loading results...", 90);
  return MergeInstanceResults(request.candidates, outcomes);
}
