/*
 * Takes a node job from its request to the loading of its files: the record is decoded and
 * validated, the files are confined to the job folder, and only when nothing is busy are the
 * values copied into the dialog and the files added. Those dialog fields are shared with the run's
 * threads, which is why the busy check comes before the copy. Control requests abort the work or
 * reset the same fields; a reset that meets an active run only aborts it and has to be sent again.
 */
#include "shell/node_job.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "foundation/printf_text.h"
#include "imagemodel/image_set_port.h"
#include "platform/message_box.h"
#include "shell/skyloom_dlg.h"

namespace {

namespace fs = std::filesystem;

// Longer paths are refused before the file system is asked about them.
constexpr std::size_t kMaxPathBytes = 4096;
constexpr std::string_view kAlreadyAdding = "Already adding files...please wait";
constexpr std::string_view kRunInProgress = "Processing already in progress.";

// True when inner is folder itself or below it; both canonical.
bool StrictlyInside(const fs::path& folder, const fs::path& inner) {
  // Compares whole path parts, not characters, so /jobs/ab does not count as inside /jobs/a.
  auto f = folder.begin(), i = inner.begin();
  for (; f != folder.end(); ++f, ++i) {
    if (f->empty()) continue;  // the empty last part of a folder ending in a separator
    if (i == inner.end() || *f != *i) return false;
  }
  // Something must be left after the folder's own parts: with folder /jobs/a, /jobs/a/x gives true
  // and /jobs/a itself gives false.
  return i != inner.end();
}

// Empty when idle. One stage still working is enough to be busy, even after runActive has dropped.
std::string RunBusyReason(const CSkyloomDlg& main) {
  const bool busy = !main.slices.AllDone() || main.runActive.load() || main.mergeStage.Busy() ||
                    main.trackStage.Busy() || main.nodeResultStage.Busy() ||
                    main.finishThread.Busy() || main.catalogThread.Busy();
  return busy ? std::string(kRunInProgress) : std::string();
}

void LogRefusal(CSkyloomDlg& main, std::string_view reason) {
  main.OnProgressLogLine("Node job refused: " + std::string(reason), kLogBitStamp);
}

// Interactive instances also show the box; hidden ones only log.
void ReportBusy(CSkyloomDlg& main, std::string_view reason) {
  LogRefusal(main, reason);
  if (main.interactive) platform::MessageBox(main.GetSafeHwnd(), reason, "Error", platform::MB_OK);
}

// Overwrites the job fields without any check, so the record must be validated and the dialog idle
// before the call.
void ApplyJob(CSkyloomDlg& main, const NodeJobRecord& r) {
  main.trackerParams = r.params;
  main.nodeJob = true;
  main.nodeJobState = 1;
  main.nodeStaticThreshold = static_cast<std::uint16_t>(r.thresholdLevel);
  main.nodeMinThreshold = static_cast<std::uint16_t>(r.secondValue);
  main.nodeSensitivity = r.thirdValue;
  main.nodeIndex = r.nodeIndex;
  main.nodeCount = r.nodeCount;
  main.nodeShares.assign(r.shares.begin(), r.shares.end());
}

}  // namespace

// All or nothing: returns the resolved paths in the order given, or an empty vector with error
// set. An empty list of paths is itself refused, so an empty result always means failure.
std::vector<std::string> ConfineToJobFolder(std::string_view jobFolder,
                                            std::span<const std::string> paths,
                                            std::string& error) {
  std::error_code ec;
  // Resolves links and ".." parts, so that the comparison with each file is made on real
  // locations; a folder that does not exist sets ec.
  const fs::path folder = jobFolder.empty() ? fs::path() : fs::canonical(fs::path(jobFolder), ec);
  // Every absolute path lies below the root folder, so accepting it would confine nothing.
  if (folder.empty() || ec || !fs::is_directory(folder, ec) || folder == folder.root_path()) {
    error = "the job folder is missing or is the root folder";
    return {};
  }
  if (paths.empty() || paths.size() > kMaxJobFiles) {
    error = PrintfText("the job names %zu files", paths.size());
    return {};
  }
  std::vector<std::string> resolved;
  resolved.reserve(paths.size());
  for (const std::string& path : paths) {
    // Checked before the path is resolved: a relative path would depend on the working directory,
    // and an embedded null would cut the name short in the system call.
    const bool plain = !path.empty() && path.size() <= kMaxPathBytes &&
                       path.find('\0') == std::string::npos && fs::path(path).is_absolute();
    const fs::path real = plain ? fs::canonical(fs::path(path), ec) : fs::path();
    if (!plain || ec || !StrictlyInside(folder, real) || !fs::is_regular_file(real, ec)) {
      error = "a file of the job is not inside the job folder: " + path.substr(0, 512);
      return {};
    }
    // The resolved path is returned instead of the given one, so its links are already followed.
    resolved.push_back(real.string());
  }
  return resolved;
}

// The add is asked about first, so its message wins when a run is active as well.
std::string NodeJobBusyReason(const CSkyloomDlg& main, const NodeJobFiles& files) {
  if (files.IsAdding()) return std::string(kAlreadyAdding);
  return RunBusyReason(main);
}

// True once AddFiles has accepted the files; every refusal is logged before false is returned. The
// checks up to the busy test change none of the job fields, so a refused request leaves the job in
// hand as it was.
bool OnNodeJobReceived(CSkyloomDlg& main, const NodeJobRequest& request, NodeJobFiles& files) {
  const std::optional<NodeJobRecord> record = DecodeNodeJobRecord(request.record);
  if (!record) {
    LogRefusal(main, PrintfText("the job record holds %zu bytes, fewer than %zu",
                                request.record.size(), kNodeJobRecordBytes));
    return false;
  }
  if (std::string e = ValidateNodeJobRecord(*record); !e.empty()) {
    LogRefusal(main, e);
    return false;
  }
  std::string error;
  std::vector<std::string> paths = ConfineToJobFolder(request.jobFolder, request.paths, error);
  if (paths.empty()) {
    LogRefusal(main, error);
    return false;
  }
  // The job in hand keeps its values until its own run has read them.
  if (std::string busy = NodeJobBusyReason(main, files); !busy.empty()) {
    ReportBusy(main, busy);
    return false;
  }
  ApplyJob(main, *record);
  // A former job's abort would stop this add and swallow its step.
  main.abortRequested = false;
  main.pauseRequested = false;
  files.ClearList();
  if (!files.AddFiles(std::move(paths), kFilesAddedStepTracker)) {
    ReportBusy(main, kAlreadyAdding);
    return false;
  }
  return true;
}

// The values of no job: index -1 of 1 node, with kMaxNodes shares of zero. nodeJobState becomes 1,
// the same value that a new job starts with.
void ResetNodeJobState(CSkyloomDlg& main) {
  main.nodeJob = false;
  main.nodeJobState = 1;
  main.nodeStaticThreshold = 0;
  main.nodeMinThreshold = 0;
  main.nodeSensitivity = 0;
  main.nodeIndex = -1;
  main.nodeCount = 1;
  main.nodeShares.assign(kMaxNodes, 0);
}

// Request 1 aborts, 0 resets, and other values are ignored. An abort leaves the job fields as they
// are.
void OnNodeJobControl(CSkyloomDlg& main, std::intptr_t request) {
  if (request != 0 && request != 1) return;
  if (request == 1) {
    main.abortRequested = true;
  } else if (std::string busy = RunBusyReason(main); !busy.empty()) {
    // The run's threads read the job state: stop them and keep it until they have ended.
    main.abortRequested = true;
    main.OnProgressLogLine("Node reset: the job's run is aborted; reset again once it has ended",
                           kLogBitStamp);
    return;
  } else {
    // An add still under way stops and starts no run.
    if (main.imageSet && main.imageSet->IsAdding()) main.abortRequested = true;
    // No run is active here, so the job fields can be cleared.
    main.trackingStarted = false;
    ResetNodeJobState(main);
    main.ResetStatus();
  }
  // Reached after an abort or a completed reset; a reset that met an active run has already
  // returned.
  if (main.imageSet) main.imageSet->SetSessionActive(true);
}
