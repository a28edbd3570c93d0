#pragma once
// The worker nodes to run on this machine ("\\list_worker_nodes.conf") and the device choice of
// their window ("\\conf_config_local_worker.dat"), with the command lines that start them.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct LocalWorkerNode {
  std::int32_t port = 4500;
  std::int32_t device = -1;  // 0 or more: OpenCL GPU index; -N: the CPU with N threads
  bool operator==(const LocalWorkerNode&) const = default;
};

struct LocalWorkerOptions {
  bool cpuMode = true;
  std::int32_t threads = 1;
  std::int32_t gpuIndex = 0;
};

constexpr int kLocalWorkerVersion = 0x1ffff;

std::string LocalWorkerListPath();
std::string LocalWorkerOptionsPath();
// Empty for a missing file or another version.
std::vector<LocalWorkerNode> LoadLocalWorkerNodes(const std::string& path);
bool SaveLocalWorkerNodes(std::span<const LocalWorkerNode> nodes, const std::string& path);
// The defaults for a missing file or another version.
LocalWorkerOptions LoadLocalWorkerOptions(const std::string& path);
bool SaveLocalWorkerOptions(const LocalWorkerOptions& options, const std::string& path);

// "CPU (threads=%i)" or "GPU (idx=%i)".
std::string DeviceConfigurationText(std::int32_t device);
// The largest port + 1, or 4500 for an empty list.
int SuggestPort(std::span<const LocalWorkerNode> nodes);
// The syntax lines and one "start" line per node.
std::string CommandSyntaxText(const std::string& exe, std::span<const LocalWorkerNode> nodes);
// "2 index port device".
std::vector<std::string> LaunchArguments(int index, const LocalWorkerNode& node);
