#pragma once
// Command-line mode 2: this instance as a worker node. Its server runs the shares through the
// main window (job 32787, end and cancel 32790) and reads the job state on the main thread.

#include <functional>
#include <memory>
#include <string>

#include "cluster/node_server.h"

class CSkyloomDlg;
namespace shell {
class CommandLine;
}

class WorkerNodeHost : public NodeHost {
 public:
  WorkerNodeHost(CSkyloomDlg& main, std::function<void()> quit,
                 std::vector<std::string> restartArgs);
  NodeInfo DeviceInfo() override;
  bool StartJob(const std::vector<unsigned char>& head, std::vector<std::string> paths,
                const std::string& folder) override;
  NodeStateReport State() override;
  std::vector<unsigned char> TakeResult() override;
  void EndRun() override;
  void Cancel() override;
  void Restart() override;

 private:
  CSkyloomDlg& main_;
  std::function<void()> quit_;
  std::vector<std::string> restartArgs_;
};

struct WorkerNodeProgram {
  std::unique_ptr<NodeLog> log;
  std::unique_ptr<WorkerNodeHost> host;
  std::unique_ptr<NodeServer> server;
};

// Arguments 2, node index, port, device. Nothing, with the reason in error, when the key or the
// listening socket cannot be set up. quit ends the program (main thread).
std::unique_ptr<WorkerNodeProgram> StartWorkerNode(CSkyloomDlg& main, const shell::CommandLine& cmd,
                                                   std::function<void()> quit, std::string& error);
