#include "cluster/ui/cluster_status_dlg.h"

#include <chrono>
#include <utility>

#include "cluster/cluster_allocation.h"
#include "cluster/cluster_settings.h"
#include "cluster/ui/view_node_dlg.h"
#include "foundation/run_messages.h"
#include "imagemodel/image_set_port.h"
#include "imagemodel/img_frame.h"
#include "platform/message_box.h"
#include "shell/node_job.h"
#include "shell/runs/stack_images.h"
#include "shell/skyloom_dlg.h"
#include "tracker/worker_node_list.h"

namespace {

constexpr int kTemplate = 240;
constexpr int kStatusPlacement = 0x20000;
constexpr int kList = 1145;
constexpr int kRefreshButton = 1124;
constexpr int kStartButton = 1412;
constexpr int kCancelButton = 1041;
constexpr int kPollTimer = 17, kPollMs = 2000;
constexpr int kStartTimer = 30, kStartMs = 100;
constexpr int kMargin = 6, kButtonHeight = 28, kButtonWidth = 90;
constexpr const char* kNoImages = "No images available";
constexpr const char* kBeginFailed = "HandleAutoRun: BeginProcessing(...) [FAILED]";

struct RowUpdate {
  std::size_t index;
  ClusterRow row;
};
struct LocalShare {
  int index, count;
  std::vector<std::uint16_t> shares;
};
struct DatasetReply {
  std::size_t index;
  bool found;
};

void PostData(platform::WindowHandle window, unsigned id, std::shared_ptr<void> data) {
  platform::Message m = platform::MakeMessage(id);
  m.data = std::move(data);
  platform::PostMessage(window, std::move(m));
}

std::vector<UploadFile> ImageFiles(const CSkyloomDlg& main) {
  std::vector<UploadFile> files;
  if (!main.imageSet) return files;
  for (const RunImageEntry& e : main.imageSet->RunEntries()) {
    double time = 0.0;
    GetFitsFileTime(e.path, time);
    files.push_back({e.path, std::filesystem::path(e.path).filename().string(), time});
  }
  return files;
}

}  // namespace

CClusterStatusDlg::CClusterStatusDlg(platform::ui::CWnd* parent, CSkyloomDlg& main,
                                     std::shared_ptr<NodeLog> log,
                                     std::function<void(const std::string&)> failure)
    : CMyDialog(kStatusPlacement, kTemplate, parent),
      main_(main),
      log_(std::move(log)),
      failure_(std::move(failure)) {}

CClusterStatusDlg::~CClusterStatusDlg() {
  StopRun(false);
}

// The local share ends with its slices once it is told to stop; the nodes are told at the end.
void CClusterStatusDlg::StopRun(bool resetStatus) {
  if (!run_.joinable()) return;
  cancel_ = true;
  if (localStarted_) main_.abortRequested = true;
  run_.join();
  if (!running_.exchange(false)) return;
  ResetNodeJobState(main_);
  main_.trackingStarted = false;
  main_.clusterRunActive = false;
  if (!resetStatus) return;
  main_.abortRequested = false;
  if (main_.imageSet) main_.imageSet->SetSessionActive(true);
  main_.ResetStatus();
}

// A window closed during a run ends the run with it.
void CClusterStatusDlg::OnDestroy() {
  StopRun(true);
  CMyDialog::OnDestroy();
}

void CClusterStatusDlg::DoDataExchange() {
  BindControl(kList, list_);
}

bool CClusterStatusDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  const char* titles[] = {"Name", "Type", "Status", "Dataset"};
  for (int c = 0; c < 4; ++c) list_.InsertColumn(c, titles[c], 120);
  AddCommandHandler(kStartButton, [this] { OnStart(); });
  AddCommandHandler(kRefreshButton, [this] { OnRefresh(); });
  AddCommandHandler(kCancelButton, [this] { OnCancelRun(); });
  BuildList();
  SetTimer(kPollTimer, kPollMs);
  if (main_.autoRunActive || main_.scriptRunActive) {
    if (CWnd* start = GetDlgItem(kStartButton)) start->EnableWindow(false);
    SetTimer(kStartTimer, kStartMs);
  }
  return true;
}

void CClusterStatusDlg::OnSize(int type, int cx, int cy) {
  CMyDialog::OnSize(type, cx, cy);
  CWnd* list = GetDlgItem(kList);
  if (!list || cx <= 0 || cy <= 0) return;
  const int top = cy - kMargin - kButtonHeight;
  list->MoveWindow(kMargin, kMargin, cx - 2 * kMargin, top - 2 * kMargin);
  const int ids[] = {kRefreshButton, kStartButton, kCancelButton};
  const int lefts[] = {kMargin, cx - 2 * (kMargin + kButtonWidth), cx - kMargin - kButtonWidth};
  for (int i = 0; i < 3; ++i)
    if (CWnd* b = GetDlgItem(ids[i])) b->MoveWindow(lefts[i], top, kButtonWidth, kButtonHeight);
}

void CClusterStatusDlg::BuildList() {
  std::vector<WorkerNode> nodes;
  LoadWorkerNodeList(nodes);
  members_ = ClusterMembers(nodes, LoadDeallocated(DeallocatedPath()));
  rows_.assign(members_.size(), ClusterRow{});
  list_.DeleteAllItems();
  for (std::size_t i = 0; i < members_.size(); ++i) {
    const int row = list_.InsertItem(static_cast<int>(i), members_[i].name);
    list_.SetItemText(row, 1, members_[i].local ? "LOCAL" : "REMOTE");
    if (members_[i].local) rows_[i] = {kDatasetReady, kNodeIdle, 0, 0};
    ShowRow(i);
  }
}

void CClusterStatusDlg::ShowRow(std::size_t i) {
  const int row = static_cast<int>(i);
  if (row >= list_.GetItemCount()) return;
  list_.SetItemText(row, 2, NodeStateText(rows_[i]));
  list_.SetItemText(row, 3, DatasetStateText(rows_[i]));
}

void CClusterStatusDlg::Report(const std::string& text) {
  if (main_.autoRunActive || main_.scriptRunActive || !main_.interactive) {
    main_.WriteAutoRunLog(text);
    return;
  }
  platform::MessageBox(GetSafeHwnd(), text, "Info", platform::MB_OK);
}

std::string CClusterStatusDlg::PrepareRun(ClusterRunInput& in) {
  in.files = ImageFiles(main_);
  if (in.files.empty()) return kNoImages;
  const ImgFrame* first = main_.FirstFrame();
  if (!first) return "GetImgFromIdx(0) returned NULL";
  NodeJobRecord job;
  job.params = main_.trackerParams;
  job.thresholdLevel = static_cast<std::int16_t>(first->staticThreshold);
  job.secondValue = static_cast<std::int16_t>(first->minThreshold);
  job.thirdValue = first->sensitivity;
  job.fileCount = static_cast<std::int32_t>(in.files.size());
  in.jobHead = EncodeNodeJobRecord(job);
  in.members = members_;
  in.datasetName = DatasetNameNow();
  in.settings = LoadClusterSettings();
  std::string keyError;
  auto client = ClusterClientOptions(log_.get(), keyError);
  if (!client) return keyError;
  in.client = std::move(*client);
  in.client.stop = [this] { return cancel_.load(); };
  in.cancelled = in.client.stop;
  const platform::WindowHandle window = GetSafeHwnd();
  in.rowChanged = [window](std::size_t i, const ClusterRow& row) {
    PostData(window, MSG_CLUSTER_ROW, std::make_shared<RowUpdate>(RowUpdate{i, row}));
  };
  in.localShare = [this](int index, int count, const std::vector<std::uint16_t>& shares,
                         const std::function<bool()>& stop) {
    return RunLocalShare(index, count, shares, stop);
  };
  return {};
}

void CClusterStatusDlg::OnStart() {
  if (running_) return;
  ClusterRunInput in;
  if (const std::string why = PrepareRun(in); !why.empty()) {
    Report(why);
    Report(kBeginFailed);
    if (main_.EndsWithCommandLineJob()) failure_(why);
    return;
  }
  if (run_.joinable()) run_.join();
  if (CWnd* start = GetDlgItem(kStartButton)) start->EnableWindow(false);
  if (CWnd* cancel = GetDlgItem(kCancelButton)) cancel->EnableWindow(true);
  BuildList();
  cancel_ = false;
  localStarted_ = false;
  localRefused_ = false;
  running_ = true;
  main_.clusterRunActive = true;
  main_.trackingStartMicros = NowMicros();
  const platform::WindowHandle window = GetSafeHwnd();
  run_ = std::thread([window, in = std::move(in)] {
    PostData(window, MSG_CLUSTER_DONE, std::make_shared<ClusterRunResult>(RunCluster(in)));
  });
}

void CClusterStatusDlg::OnRefresh() {
  if (running_) return;
  const std::vector<UploadFile> files = ImageFiles(main_);
  if (files.empty()) {
    Report(kNoImages);
    return;
  }
  NodeStatusRequest request{kStatusCheckDataset, {}};
  for (const UploadFile& f : files) {
    const auto file = IdentifyDatasetFile(f.path, f.time);
    if (!file) {
      Report("Unable to read " + f.path);
      return;
    }
    request.files.push_back(*file);
  }
  const std::vector<unsigned char> data = EncodeStatusRequest(request);
  std::string error;
  const auto found = ClusterClientOptions(log_.get(), error);
  if (!found) {
    Report(error);
    return;
  }
  const NodeClientOptions& options = *found;
  const platform::WindowHandle window = GetSafeHwnd();
  for (std::size_t i = 0; i < members_.size(); ++i) {
    if (members_[i].local) continue;
    rows_[i].datasetState = kDatasetUnknown;
    ShowRow(i);
    // Each reply reaches the window only while it is open.
    std::thread([window, i, data, options, log = log_, node = members_[i].address] {
      const Exchange e = ExchangeWithNode(node, options, ACTION_STATUS, data);
      if (const auto found = e.ok ? DecodeStatusReply(e.reply.data) : std::nullopt)
        PostData(window, MSG_CLUSTER_DATASET_REPLY,
                 std::make_shared<DatasetReply>(DatasetReply{i, *found}));
    }).detach();
  }
}

void CClusterStatusDlg::OnCancelRun() {
  if (platform::MessageBox(GetSafeHwnd(), "Are you sure you wish to cancel?", "Warning",
                           platform::MB_YESNO | platform::MB_ICONWARNING) != platform::IDYES)
    return;
  if (CWnd* cancel = GetDlgItem(kCancelButton)) cancel->EnableWindow(false);
  AbortLocalShare();
}

void CClusterStatusDlg::AbortLocalShare() {
  cancel_ = true;
  if (localStarted_) {
    main_.abortRequested = true;
    if (main_.imageSet) main_.imageSet->SetSessionActive(true);
  }
}

std::optional<DetectionList> CClusterStatusDlg::RunLocalShare(
    int index, int count, const std::vector<std::uint16_t>& shares,
    const std::function<bool()>& stop) {
  PostData(GetSafeHwnd(), MSG_CLUSTER_LOCAL_SHARE,
           std::make_shared<LocalShare>(LocalShare{index, count, shares}));
  bool aborting = false;
  using namespace std::chrono_literals;
  // Its tracker marks the share done (state 2) once its detections are merged; a cancelled
  // share waits only for its slices, which end without the main thread.
  for (;;) {
    if (localRefused_ || (cancel_ && (!localStarted_ || main_.slices.AllDone())))
      return std::nullopt;
    if (localStarted_ && main_.nodeJobState == kNodeFinished) break;
    if (!aborting && stop()) {
      aborting = true;
      PostData(GetSafeHwnd(), MSG_CLUSTER_ABORT_SHARE, nullptr);
    }
    std::this_thread::sleep_for(20ms);
  }
  const ImgFrame* first = main_.FirstFrame();
  if (!first || main_.runAborted) return std::nullopt;
  return first->detections;
}

void CClusterStatusDlg::StartLocalShare(int index, int count,
                                        const std::vector<std::uint16_t>& shares) {
  if (cancel_ || !main_.FirstFrame()) {
    localRefused_ = true;
    return;
  }
  main_.nodeIndex = index;
  main_.nodeCount = count;
  main_.nodeShares = shares;
  main_.nodeJobState = kNodeComputing;
  StartTrackerThreads(main_);
  localStarted_ = true;
}

void CClusterStatusDlg::EndRun(const ClusterRunResult& result) {
  if (run_.joinable()) run_.join();
  running_ = false;
  if (CWnd* start = GetDlgItem(kStartButton)) start->EnableWindow(true);
  if (CWnd* cancel = GetDlgItem(kCancelButton)) cancel->EnableWindow(false);
  ResetNodeJobState(main_);
  main_.trackingStarted = false;
  main_.clusterRunActive = false;
  ImgFrame* first = main_.FirstFrame();
  if (result.ok && first) {
    // The merged detections of every machine become the run's tracks, as a local run's do.
    ClearDetectionList(first->detections);
    first->detections = result.detections;
    main_.PostToWindow(MSG_STACKING_COMPLETE, 0, 2);
    return;
  }
  const std::string why = result.error.empty() ? "The cluster run failed" : result.error;
  Report(why);
  if (main_.imageSet) main_.imageSet->SetSessionActive(true);
  main_.abortRequested = false;
  main_.ResetStatus();
  if (main_.EndsWithCommandLineJob()) failure_(why);
}

platform::LRESULT CClusterStatusDlg::WindowProc(platform::Message& m) {
  switch (m.id) {
    case MSG_CLUSTER_ROW:
      if (auto u = std::static_pointer_cast<RowUpdate>(m.data); u && u->index < rows_.size()) {
        rows_[u->index] = u->row;
        ShowRow(u->index);
      }
      return 0;
    case MSG_CLUSTER_DATASET_REPLY:
      if (auto r = std::static_pointer_cast<DatasetReply>(m.data); r && r->index < rows_.size()) {
        rows_[r->index].datasetState = r->found ? kDatasetReady : kDatasetUnknown;
        ShowRow(r->index);
      }
      return 0;
    case MSG_CLUSTER_LOCAL_SHARE:
      if (auto s = std::static_pointer_cast<LocalShare>(m.data))
        StartLocalShare(s->index, s->count, s->shares);
      return 0;
    case MSG_CLUSTER_ABORT_SHARE:
      AbortLocalShare();
      return 0;
    case MSG_CLUSTER_DONE:
      if (auto r = std::static_pointer_cast<ClusterRunResult>(m.data)) EndRun(*r);
      return 0;
  }
  return CMyDialog::WindowProc(m);
}

void CClusterStatusDlg::OnTimer(int id) {
  if (id == kStartTimer) {
    KillTimer(kStartTimer);
    OnStart();
    return;
  }
  if (id != kPollTimer) return CMyDialog::OnTimer(id);
  for (std::size_t i = 0; i < members_.size(); ++i) {
    if (!members_[i].local || rows_[i].nodeState != kNodeComputing || !localStarted_) continue;
    rows_[i].progress = main_.GetTrackingProgress();
    ShowRow(i);
  }
}

std::unique_ptr<CClusterStatusDlg> MakeClusterStatus(
    platform::ui::CWnd* parent, CSkyloomDlg& main, std::shared_ptr<NodeLog> log,
    std::function<void(const std::string&)> failure) {
  return std::make_unique<CClusterStatusDlg>(parent, main, std::move(log), std::move(failure));
}
