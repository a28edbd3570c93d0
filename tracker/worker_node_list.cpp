/*
 * Reads and writes worker nodes as binary files: a list, and a separate file holding a single
 * node. Both begin with a version number; the list follows it with a node count. Each node is then
 * name, hostname, port and coefficient, so ReadNode and the two save functions must keep the same
 * field order and the same text field size.
 */
#include "tracker/worker_node_list.h"

#include "foundation/binary_io.h"
#include "foundation/paths.h"
#include "platform/atomic_file_writer.h"

namespace {

constexpr std::size_t kTextField = 1024;
constexpr std::uint64_t kMaxListBytes = 64ULL * 1024 * 1024;

bool ReadNode(ByteReader& r, bool withCoefficient, WorkerNode& n) {
  if (!ReadTextField(r, kTextField, n.name) || !ReadTextField(r, kTextField, n.hostname))
    return false;
  const auto port = r.Int32();
  if (!port) return false;
  n.port = *port;
  // Lists of the old version carry no coefficient, so their nodes get 1.0 and reading stops after
  // the port.
  n.coefficient = 1.0;
  if (!withCoefficient) return true;
  const auto c = r.Double();
  if (c) n.coefficient = *c;
  return c.has_value();
}

bool WriteFile(const std::string& path, const std::vector<unsigned char>& bytes) {
  AtomicFileWriter f;
  // The chain stops at the first failure, so Commit is reached only once everything is written.
  return !path.empty() && f.Open(path) && f.Write(bytes) && f.Commit();
}

}  // namespace

std::string WorkerNodeListPath() {
  return DataFolderFile("/list_worker_nodes.dat");
}

std::string AddWorkerNodeConfPath() {
  return DataFolderFile("/add_worker_node_conf.dat");
}

// All or nothing: a failed load leaves the list empty, as does a valid file with count 0, so only
// the result tells them apart.
bool LoadWorkerNodeList(std::vector<WorkerNode>& list, const std::string& path) {
  list.clear();
  const auto bytes = ReadWholeFile(path, kMaxListBytes);
  if (!bytes) return false;
  ByteReader r(*bytes);
  const auto version = r.Int32(), count = r.Int32();
  if (!version || !count || *count < 0 ||
      (*version != kWorkerNodeListVersion && *version != kWorkerNodeListOldVersion))
    return false;
  for (std::int32_t i = 0; i < *count; ++i) {
    WorkerNode n;
    // A count larger than the data ends here, at the first node that cannot be read.
    if (!ReadNode(r, *version == kWorkerNodeListVersion, n)) {
      list.clear();
      return false;
    }
    list.push_back(std::move(n));
  }
  return true;
}

bool LoadWorkerNodeList(std::vector<WorkerNode>& list) {
  return LoadWorkerNodeList(list, WorkerNodeListPath());
}

bool SaveWorkerNodeList(const std::vector<WorkerNode>& list, const std::string& path) {
  ByteWriter w;
  // An old list that is loaded and saved again moves to the current version.
  w.Int32(kWorkerNodeListVersion);
  w.Int32(static_cast<std::int32_t>(list.size()));
  for (const WorkerNode& n : list) {
    WriteTextField(w, n.name, kTextField);
    WriteTextField(w, n.hostname, kTextField);
    w.Int32(n.port);
    w.Double(n.coefficient);
  }
  return WriteFile(path, w.bytes());
}

bool SaveWorkerNodeList(const std::vector<WorkerNode>& list) {
  return SaveWorkerNodeList(list, WorkerNodeListPath());
}

std::optional<WorkerNode> FindWorkerNode(const std::vector<WorkerNode>& list,
                                         const std::string& name) {
  for (const WorkerNode& n : list)
    if (n.name == name) return n;
  return std::nullopt;
}

std::optional<WorkerNode> LoadAddWorkerNodeConf() {
  const auto bytes = ReadWholeFile(AddWorkerNodeConfPath(), 1 << 20);
  if (!bytes) return std::nullopt;
  ByteReader r(*bytes);
  WorkerNode n;
  // An empty optional also compares unequal, so a file too short for the version is rejected here.
  if (r.Int32() != kWorkerNodeListVersion || !ReadNode(r, true, n)) return std::nullopt;
  return n;
}

void SaveAddWorkerNodeConf(const WorkerNode& n) {
  ByteWriter w;
  w.Int32(kWorkerNodeListVersion);
  WriteTextField(w, n.name, kTextField);
  WriteTextField(w, n.hostname, kTextField);
  w.Int32(n.port);
  w.Double(n.coefficient);
  WriteFile(AddWorkerNodeConfPath(), w.bytes());
}
