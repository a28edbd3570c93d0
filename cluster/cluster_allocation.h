#pragma once
// Which machines take part in a cluster run: "/deallocated_nodes_conf.dat" names the entries
// left out (name and type "LOCAL" or "REMOTE"); everything else is allocated.

#include <string>
#include <vector>

#include "cluster/cluster_run.h"
#include "tracker/worker_node_list.h"

constexpr int kDeallocatedVersion = 0x1ffff;
constexpr const char* kLocalMachineName = "Local machine";

struct ClusterEntryName {
  std::string name;
  std::string type;  // "LOCAL" or "REMOTE"
  bool operator==(const ClusterEntryName&) const = default;
};

std::string DeallocatedPath();
// Empty for a missing file, another version or a cut record.
std::vector<ClusterEntryName> LoadDeallocated(const std::string& path);
bool SaveDeallocated(const std::vector<ClusterEntryName>& entries, const std::string& path);

// One remote entry per node in list order, then the local machine (coefficient 1.0), without
// the entries the file names (a local entry by type "LOCAL", a remote one by any other type).
std::vector<ClusterMember> ClusterMembers(const std::vector<WorkerNode>& nodes,
                                          const std::vector<ClusterEntryName>& deallocated);
