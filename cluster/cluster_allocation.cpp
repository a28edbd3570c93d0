#include "cluster/cluster_allocation.h"

#include <algorithm>

#include "foundation/binary_io.h"
#include "foundation/paths.h"
#include "platform/atomic_file_writer.h"

namespace {

constexpr std::size_t kTextField = 1024;

}  // namespace

std::string DeallocatedPath() {
  return DataFolderFile("/deallocated_nodes_conf.dat");
}

std::vector<ClusterEntryName> LoadDeallocated(const std::string& path) {
  const auto bytes = ReadWholeFile(path, 64ULL * 1024 * 1024);
  if (!bytes) return {};
  ByteReader r(*bytes);
  const auto version = r.Int32(), count = r.Int32();
  if (version != kDeallocatedVersion || !count || *count < 0) return {};
  std::vector<ClusterEntryName> entries;
  for (std::int32_t i = 0; i < *count; ++i) {
    ClusterEntryName e;
    if (!ReadTextField(r, kTextField, e.name) || !ReadTextField(r, kTextField, e.type)) return {};
    entries.push_back(std::move(e));
  }
  return entries;
}

bool SaveDeallocated(const std::vector<ClusterEntryName>& entries, const std::string& path) {
  ByteWriter w;
  w.Int32(kDeallocatedVersion);
  w.Int32(static_cast<std::int32_t>(entries.size()));
  for (const ClusterEntryName& e : entries) {
    WriteTextField(w, e.name, kTextField);
    WriteTextField(w, e.type, kTextField);
  }
  AtomicFileWriter f;
  return !path.empty() && f.Open(path) && f.Write(w.bytes()) && f.Commit();
}

std::vector<ClusterMember> ClusterMembers(const std::vector<WorkerNode>& nodes,
                                          const std::vector<ClusterEntryName>& deallocated) {
  std::vector<ClusterMember> members;
  for (const WorkerNode& n : nodes)
    members.push_back({n.name, false, n.coefficient, {n.name, n.hostname, n.port}});
  members.push_back({kLocalMachineName, true, 1.0, {}});
  std::erase_if(members, [&](const ClusterMember& m) {
    return std::any_of(deallocated.begin(), deallocated.end(), [&](const ClusterEntryName& d) {
      return d.name == m.name && (m.local ? d.type == "LOCAL" : d.type != "LOCAL");
    });
  });
  return members;
}
