#include "shell/node_job.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "foundation/binary_io.h"
#include "imagemodel/image_set_port.h"
#include "platform/message_box.h"
#include "shell/skyloom_dlg.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kParamsOffset = 0;
constexpr std::size_t kMaxPathBytes = 4096;
constexpr double kMinRate = 0.0001;
constexpr int kMaxCropPixels = 32767;
constexpr int kMaxSensitivity = 100;
constexpr std::string_view kAlreadyAdding = "Already adding files...please wait";
constexpr std::string_view kRunInProgress = "Processing already in progress.";

template <class... Args>
std::string Format(const char* format, Args... args) {
  char text[256];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

void Int16(ByteWriter& w, std::int16_t value) {
  const auto u = static_cast<std::uint16_t>(value);
  const unsigned char bytes[2] = {static_cast<unsigned char>(u & 0xff),
                                  static_cast<unsigned char>(u >> 8)};
  w.Bytes(bytes);
}

std::int16_t Int16(ByteReader& r) {
  unsigned char bytes[2] = {};
  r.Bytes(bytes);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8)));
}

bool Finite(double v) {
  return std::isfinite(v);
}

std::string ValidateParams(const TrackerParams& p) {
  if (p.Granularity < 0 || p.Granularity > 100)
    return Format("Granularity %d is outside 0 to 100", p.Granularity);
  if (!Finite(p.RateStart) || p.RateStart < kMinRate) return "RateStart must be 0.0001 or greater";
  if (!Finite(p.RateStop) || p.RateStop < p.RateStart)
    return "RateStop must be a number not below RateStart";
  if (!Finite(p.Step) || p.Step < kMinRate) return "Step must be 0.0001 or greater";
  if (!Finite(p.SpeedMin) || !Finite(p.SpeedMax) || !Finite(p.PAMin) || !Finite(p.PAMax))
    return "the speed and position-angle limits must be numbers";
  if (p.LimitSpeed && (p.SpeedMin < 0.0 || p.SpeedMin > p.SpeedMax))
    return "the speed limits must satisfy 0 <= SpeedMin <= SpeedMax";
  if (p.LimitPA && (p.PAMin < 0.0 || p.PAMin > 360.0 || p.PAMax < 0.0 || p.PAMax > 360.0))
    return "the position-angle limits must lie within 0 to 360 degrees";
  if (p.CropPixels < 0 || p.CropPixels > kMaxCropPixels)
    return Format("CropPixels %d is outside 0 to %d", p.CropPixels, kMaxCropPixels);
  if (!Finite(p.TimeoutMinutes) || p.TimeoutMinutes < 0.0)
    return "TimeoutMinutes must be 0 or more";
  if (p.Threads < 0 || p.Threads > kMaxJobThreads || (p.Multithreading && p.Threads < 1))
    return Format("Threads %d is outside 1 to %d", p.Threads, kMaxJobThreads);
  if (!Finite(p.MinTravel) || p.MinTravel < 0.0) return "MinTravel must be 0 or more";
  return {};
}

std::string ValidateShares(const NodeJobRecord& r) {
  int sum = 0;
  for (int i = 0; i < kMaxNodes; ++i) {
    const int share = r.shares[static_cast<std::size_t>(i)];
    if (share < 0) return Format("the share of node %d is negative", i);
    if (i >= r.nodeCount && share != 0)
      return Format("node %d beyond the node count has a share", i);
    sum += share;
  }
  // Each share is truncated from its coefficient: up to one unit per node goes missing.
  if (sum > kShareUnits || sum < kShareUnits - r.nodeCount)
    return Format("the shares add up to %d, not 10000", sum);
  return {};
}

// True when inner is folder itself or below it; both canonical.
bool StrictlyInside(const fs::path& folder, const fs::path& inner) {
  auto f = folder.begin(), i = inner.begin();
  for (; f != folder.end(); ++f, ++i) {
    if (f->empty()) continue;  // the empty last part of a folder ending in a separator
    if (i == inner.end() || *f != *i) return false;
  }
  return i != inner.end();
}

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

std::vector<unsigned char> EncodeNodeJobRecord(const NodeJobRecord& r) {
  ByteWriter w;
  w.Bytes(EncodeTrackerParams(r.params));
  Int16(w, r.thresholdLevel);
  Int16(w, r.secondValue);
  for (std::int16_t share : r.shares) Int16(w, share);
  w.Int32(r.thirdValue);
  w.Int32(r.fileCount);
  w.Int32(r.nodeCount);
  w.Int32(r.nodeIndex);
  return w.Take();
}

std::optional<NodeJobRecord> DecodeNodeJobRecord(std::span<const unsigned char> bytes) {
  if (bytes.size() < kNodeJobRecordBytes) return std::nullopt;
  NodeJobRecord r;
  TrackerParamsBlock block{};
  std::copy_n(bytes.begin() + kParamsOffset, block.size(), block.begin());
  r.params = DecodeTrackerParams(block);
  ByteReader reader(bytes.subspan(block.size()));
  r.thresholdLevel = Int16(reader);
  r.secondValue = Int16(reader);
  for (std::int16_t& share : r.shares) share = Int16(reader);
  r.thirdValue = *reader.Int32();
  r.fileCount = *reader.Int32();
  r.nodeCount = *reader.Int32();
  r.nodeIndex = *reader.Int32();
  return r;
}

std::string ValidateNodeJobRecord(const NodeJobRecord& r) {
  if (r.nodeCount < 1 || r.nodeCount > kMaxNodes)
    return Format("node count %d is outside 1 to 100", r.nodeCount);
  if (r.nodeIndex < 0 || r.nodeIndex >= r.nodeCount)
    return Format("node index %d is outside 0 to %d", r.nodeIndex, r.nodeCount - 1);
  if (std::string e = ValidateShares(r); !e.empty()) return e;
  if (r.thresholdLevel < 0) return Format("threshold level %d is negative", r.thresholdLevel);
  if (r.secondValue < 0) return Format("minimum threshold %d is negative", r.secondValue);
  if (r.thirdValue < 0 || r.thirdValue > kMaxSensitivity)
    return Format("sensitivity %d is outside 0 to 100", r.thirdValue);
  return ValidateParams(r.params);
}

std::vector<std::string> ConfineToJobFolder(std::string_view jobFolder,
                                            std::span<const std::string> paths,
                                            std::string& error) {
  std::error_code ec;
  const fs::path folder = jobFolder.empty() ? fs::path() : fs::canonical(fs::path(jobFolder), ec);
  if (folder.empty() || ec || !fs::is_directory(folder, ec) || folder == folder.root_path()) {
    error = "the job folder is missing or is the root folder";
    return {};
  }
  if (paths.empty() || paths.size() > kMaxJobFiles) {
    error = Format("the job names %zu files", paths.size());
    return {};
  }
  std::vector<std::string> resolved;
  resolved.reserve(paths.size());
  for (const std::string& path : paths) {
    const bool plain = !path.empty() && path.size() <= kMaxPathBytes &&
                       path.find('\0') == std::string::npos && fs::path(path).is_absolute();
    const fs::path real = plain ? fs::canonical(fs::path(path), ec) : fs::path();
    if (!plain || ec || !StrictlyInside(folder, real) || !fs::is_regular_file(real, ec)) {
      error = "a file of the job is not inside the job folder: " + path.substr(0, 512);
      return {};
    }
    resolved.push_back(real.string());
  }
  return resolved;
}

std::string NodeJobBusyReason(const CSkyloomDlg& main, const NodeJobFiles& files) {
  if (files.IsAdding()) return std::string(kAlreadyAdding);
  return RunBusyReason(main);
}

bool OnNodeJobReceived(CSkyloomDlg& main, const NodeJobRequest& request, NodeJobFiles& files) {
  const std::optional<NodeJobRecord> record = DecodeNodeJobRecord(request.record);
  if (!record) {
    LogRefusal(main, Format("the job record holds %zu bytes, fewer than %zu", request.record.size(),
                            kNodeJobRecordBytes));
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
    main.trackingStarted = false;
    ResetNodeJobState(main);
    main.ResetStatus();
  }
  if (main.imageSet) main.imageSet->SetSessionActive(true);
}
