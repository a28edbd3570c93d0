#pragma once
// The configured worker nodes ("/list_worker_nodes.dat") and the add dialog's last entry
// ("/add_worker_node_conf.dat"), both in the data folder.

#include <optional>
#include <string>
#include <vector>

struct WorkerNode {
  std::string name;
  std::string hostname;
  double coefficient = 1.0;
  int port = 4500;
};

constexpr int kWorkerNodeListVersion = 0x20000;
constexpr int kWorkerNodeListOldVersion = 0x1ffff;  // without coefficients

std::string WorkerNodeListPath();
std::string AddWorkerNodeConfPath();
// False (list empty) when the file cannot be read, has another version or is cut short.
bool LoadWorkerNodeList(std::vector<WorkerNode>& list, const std::string& path);
bool LoadWorkerNodeList(std::vector<WorkerNode>& list);
bool SaveWorkerNodeList(const std::vector<WorkerNode>& list, const std::string& path);
bool SaveWorkerNodeList(const std::vector<WorkerNode>& list);
// The first node of that name.
std::optional<WorkerNode> FindWorkerNode(const std::vector<WorkerNode>& list,
                                         const std::string& name);

std::optional<WorkerNode> LoadAddWorkerNodeConf();
void SaveAddWorkerNodeConf(const WorkerNode& node);
