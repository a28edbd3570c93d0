#pragma once
// A worker node's job from the controlling instance: the job record, its checks, and the
// handlers that take a job in, reset it and abort it. Every field and every path is checked
// before anything of the main dialog changes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cluster/node_job_record.h"

class CSkyloomDlg;

// Sent (blocking) by the node's server thread with a NodeJobRequest as the message's data.
constexpr unsigned MSG_NODE_JOB_RECEIVED = 32787;
// Posted by the node's server thread: lParam 0 reset, 1 abort.
constexpr unsigned MSG_NODE_JOB_CONTROL = 32790;

constexpr std::size_t kMaxJobFiles = 100000;
constexpr int kFilesAddedStepTracker = 3;

// What the server thread hands over: the record as received, the local paths of the job's
// files and the folder the server stored them in.
struct NodeJobRequest {
  std::vector<unsigned char> record;
  std::vector<std::string> paths;
  std::string jobFolder;
};

// The canonical paths (links resolved) of regular files strictly inside jobFolder, in order;
// empty with the reason in error when any path is not.
std::vector<std::string> ConfineToJobFolder(std::string_view jobFolder,
                                            std::span<const std::string> paths, std::string& error);

// The image set's list as the intake uses it (the image manager on the main thread).
class NodeJobFiles {
 public:
  virtual ~NodeJobFiles() = default;
  virtual bool IsAdding() const = 0;
  virtual void ClearList() = 0;
  // Adds without waiting; the add's completion sends step to the main window.
  virtual bool AddFiles(std::vector<std::string> paths, int step) = 0;
};

// Main thread. The job's values go to the main dialog and its files to the image set; a
// refusal changes nothing and is logged with its reason. True when the files are being added.
bool OnNodeJobReceived(CSkyloomDlg& main, const NodeJobRequest& request, NodeJobFiles& files);
// 0 reset, 1 abort, anything else nothing.
void OnNodeJobControl(CSkyloomDlg& main, std::intptr_t request);
// The job state of an instance without a job.
void ResetNodeJobState(CSkyloomDlg& main);
// Why no job may be taken now (a run or an add is under way), or empty.
std::string NodeJobBusyReason(const CSkyloomDlg& main, const NodeJobFiles& files);
