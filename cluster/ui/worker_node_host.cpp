/*
 * Connects a listening server to the main dialog, so that jobs arriving from outside run as if the
 * dialog had been given them. StartWorkerNode reads the command line, then builds the log, the
 * host and the server in that order, because the server is handed references to the other two.
 * From then on the host turns requests into window messages, and reads the outcome back from the
 * dialog's node fields. Restart closes the circle: it launches the same program with arguments
 * that lead into StartWorkerNode again.
 */
#include "cluster/ui/worker_node_host.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "cluster/worker_folder.h"
#include "compute/opencl_devices.h"
#include "foundation/printf_text.h"
#include "platform/messages.h"
#include "platform/process.h"
#include "shell/command_line.h"
#include "shell/node_job.h"
#include "shell/skyloom_dlg.h"

namespace {

constexpr auto kRebindWait = std::chrono::seconds(20);

std::string PhysicalMemoryText() {
  const long pages = ::sysconf(_SC_PHYS_PAGES), size = ::sysconf(_SC_PAGE_SIZE);
  // sysconf gives -1 for a value it cannot tell, which ends as "0 MB" here. With 4194304 pages of
  // 4096 bytes the text is "16384 MB".
  const unsigned long long bytes =
      pages > 0 && size > 0 ? static_cast<unsigned long long>(pages) * size : 0;
  return PrintfText("%llu MB", bytes / 1048576ULL);
}

}  // namespace

WorkerNodeHost::WorkerNodeHost(CSkyloomDlg& main, std::function<void()> quit,
                               std::vector<std::string> restartArgs)
    : main_(main), quit_(std::move(quit)), restartArgs_(std::move(restartArgs)) {}

NodeInfo WorkerNodeHost::DeviceInfo() {
  NodeInfo info;
  const int device = main_.nodeDevice;
  if (device < 0) {
    info.device = device;
    info.deviceName = "CPU Mode";
    info.deviceMemory = PhysicalMemoryText();
    return info;
  }
  OpenCLDeviceInfo cl;
  // When the lookup fails, info goes back as NodeInfo's defaults, without even the device number.
  if (GetOpenCLDeviceInfo(device, cl)) {
    info.device = device;
    info.deviceName = cl.name;
    info.deviceMemory = cl.globalMemory;
  }
  return info;
}

bool WorkerNodeHost::StartJob(const std::vector<unsigned char>& head,
                              std::vector<std::string> paths, const std::string& folder) {
  auto request = std::make_shared<NodeJobRequest>();
  request->record = head;
  request->paths = std::move(paths);
  request->jobFolder = folder;
  platform::Message m = platform::MakeMessage(MSG_NODE_JOB_RECEIVED);
  m.data = request;
  platform::SendMessage(main_.GetSafeHwnd(), std::move(m));
  bool taken = false;
  // Acceptance is read from the dialog, not from the message call: a job must be present and
  // nodeIndex must differ from -1. The lambda writes to a local by reference, so it has to finish
  // before this function returns.
  platform::RunOnMainThread([&] { taken = main_.nodeJob && main_.nodeIndex != -1; });
  return taken;
}

NodeStateReport WorkerNodeHost::State() {
  NodeStateReport report;
  platform::RunOnMainThread([&] {
    // Leaves the lambda only; the caller then gets a default report.
    if (main_.nodeIndex == -1) return;
    report.state = main_.nodeJobState.load();
    report.progress = main_.GetTrackingProgress();
  });
  return report;
}

std::vector<unsigned char> WorkerNodeHost::TakeResult() {
  return main_.nodeReply.Take();
}

void WorkerNodeHost::EndRun() {
  // The last argument tells the two controls apart: 0 ends the run, 1 in Cancel aborts it.
  platform::PostMessage(main_.GetSafeHwnd(), platform::MakeMessage(MSG_NODE_JOB_CONTROL, 0, 0));
}

void WorkerNodeHost::Cancel() {
  platform::PostMessage(main_.GetSafeHwnd(), platform::MakeMessage(MSG_NODE_JOB_CONTROL, 0, 1));
}

void WorkerNodeHost::Restart() {
  std::error_code ec;
  // The link names the running executable, whatever the working directory or the name it was
  // started by.
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  platform::Process next = platform::Process::Start(exe, restartArgs_);
  if (next.started()) next.Detach();
  // With a dispatcher quit_ is queued for the main thread; without one it runs right here.
  if (quit_) platform::GetDispatcher() ? platform::GetDispatcher()->Post(quit_) : quit_();
}

std::unique_ptr<WorkerNodeProgram> StartWorkerNode(CSkyloomDlg& main, const shell::CommandLine& cmd,
                                                   std::function<void()> quit, std::string& error) {
  NodeServerConfig config;
  config.nodeIndex = shell::ReadArgNumber(cmd.arg(2));
  // ReadWholeNumber can report failure, so text that is no number stops the start. A number
  // outside the port range passes here and is dealt with at the loop below.
  const std::optional<int> port = shell::ReadWholeNumber(cmd.arg(3));
  if (!port) {
    error = "Error: The port [" + std::string(cmd.arg(3)) + "] is not a number.";
    return nullptr;
  }
  config.port = *port;
  config.device = shell::ReadArgNumber(cmd.arg(4));
  config.workerFolder = WorkerFolder();
  config.settings = LoadClusterSettings();
  main.computeNode = true;
  main.nodeDevice = config.device;
  auto program = std::make_unique<WorkerNodeProgram>();
  program->log = std::make_unique<NodeLog>(config.workerFolder, config.nodeIndex);
  program->log->SetShown([window = main.GetSafeHwnd()](const std::string& line) {
    platform::PostMessage(window, platform::MakeTextMessage(32778, line));
  });
  std::string keyError;
  const auto key = LoadOrCreateNodeKey(NodeKeyPath(), keyError);
  if (!key) {
    program->log->Append(keyError);
    error = keyError;
    return nullptr;
  }
  config.key = *key;
  program->log->Append(PrintfText("Worker node process %i", static_cast<int>(::getpid())));
  program->log->Append("DoListen: Starting server thread...");
  // Same layout as the arguments read above, after the mode: index 3, port 7000 and device -1
  // become "2 3 7000 -1".
  std::vector<std::string> args{"2", std::to_string(config.nodeIndex), std::to_string(config.port),
                                std::to_string(config.device)};
  program->host = std::make_unique<WorkerNodeHost>(main, std::move(quit), std::move(args));
  // No wait can make an impossible port bindable, so such a port gets a single attempt.
  const bool portInRange = config.port >= 0 && config.port <= 65535;
  // A restarted node waits for the port of the instance it replaces.
  const auto giveUp = std::chrono::steady_clock::now() + kRebindWait;
  for (;;) {
    // The assignment destroys the server of the failed attempt before the new one starts.
    program->server = std::make_unique<NodeServer>(config, *program->host, *program->log);
    if (program->server->Start()) return program;
    if (!portInRange || std::chrono::steady_clock::now() > giveUp) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  error = PrintfText("Unable to listen on %s port %i", config.settings.bindAddress.c_str(),
                     config.port);
  return nullptr;
}
