/*
 * Stores the list of local worker nodes and the device choice as small versioned binary files, and
 * turns nodes into the text and arguments that launch them. Each loader reads exactly the layout
 * its saver writes, so a change to one must be made in the other, with a new version number.
 * Loaders check sizes before they read fields, and fall back to an empty list or defaults instead
 * of reporting an error.
 */
#include "cluster/local_worker_nodes.h"

#include <algorithm>

#include "foundation/binary_io.h"
#include "foundation/paths.h"
#include "foundation/printf_text.h"
#include "platform/atomic_file_writer.h"

namespace {

constexpr std::size_t kMaxSyntaxChars = 63999;

// Commit is reached only after the open and the write succeeded; an empty path fails before
// anything is opened.
bool Write(const std::string& path, const std::vector<unsigned char>& bytes) {
  AtomicFileWriter f;
  return !path.empty() && f.Open(path) && f.Write(bytes) && f.Commit();
}

}  // namespace

std::string LocalWorkerListPath() {
  return DataFolderFile("/list_worker_nodes.conf");
}

std::string LocalWorkerOptionsPath() {
  return DataFolderFile("/conf_config_local_worker.dat");
}

std::vector<LocalWorkerNode> LoadLocalWorkerNodes(const std::string& path) {
  const auto bytes = ReadWholeFile(path, 1 << 20);
  if (!bytes) return {};
  ByteReader r(*bytes);
  const auto version = r.Int32(), count = r.Int32();
  // A node takes 8 bytes, so the count is held to what the file can contain: with 16 bytes left,
  // at most 2. This bounds the allocation below and lets the loop dereference each Int32
  // unchecked. A missing version compares unequal and ends here too.
  if (version != kLocalWorkerVersion || !count || *count < 0 ||
      static_cast<std::uint64_t>(*count) > r.remaining() / 8)
    return {};
  std::vector<LocalWorkerNode> nodes(static_cast<std::size_t>(*count));
  for (LocalWorkerNode& n : nodes) {
    n.port = *r.Int32();
    n.device = *r.Int32();
  }
  return nodes;
}

bool SaveLocalWorkerNodes(std::span<const LocalWorkerNode> nodes, const std::string& path) {
  ByteWriter w;
  w.Int32(kLocalWorkerVersion);
  w.Int32(static_cast<std::int32_t>(nodes.size()));
  for (const LocalWorkerNode& n : nodes) {
    w.Int32(n.port);
    w.Int32(n.device);
  }
  return Write(path, w.bytes());
}

LocalWorkerOptions LoadLocalWorkerOptions(const std::string& path) {
  LocalWorkerOptions o;
  const auto bytes = ReadWholeFile(path, 4096);
  // 16 bytes are the whole record: version 4, mode 1, padding 3, threads 4, GPU index 4. The reads
  // below rely on this check.
  if (!bytes || bytes->size() < 16) return o;
  ByteReader r(*bytes);
  if (r.Int32() != kLocalWorkerVersion) return o;
  o.cpuMode = *r.Byte() != 0;
  r.Skip(3);
  o.threads = *r.Int32();
  o.gpuIndex = *r.Int32();
  return o;
}

bool SaveLocalWorkerOptions(const LocalWorkerOptions& o, const std::string& path) {
  ByteWriter w;
  w.Int32(kLocalWorkerVersion);
  w.Byte(o.cpuMode ? 1 : 0);
  w.Zeros(3);
  w.Int32(o.threads);
  w.Int32(o.gpuIndex);
  return Write(path, w.bytes());
}

std::string DeviceConfigurationText(std::int32_t device) {
  // The sign selects the device kind: -8 gives "CPU (threads=8)", 2 gives "GPU (idx=2)", and 0 is
  // the first GPU.
  return device < 0 ? PrintfText("CPU (threads=%i)", -device) : PrintfText("GPU (idx=%i)", device);
}

int SuggestPort(std::span<const LocalWorkerNode> nodes) {
  if (nodes.empty()) return 4500;
  // Gaps are not filled: ports 4500 and 4503 suggest 4504, not 4501.
  return std::max_element(nodes.begin(), nodes.end(),
                          [](const auto& a, const auto& b) { return a.port < b.port; })
             ->port +
         1;
}

std::string CommandSyntaxText(const std::string& exe, std::span<const LocalWorkerNode> nodes) {
  std::string text =
      "<varnu exe> <mode> <node index> <node port> <device index>\r\n"
      "Example:\r\n"
      "varnu 2 0 4500 0\r\n"
      "(mode must always be 2 to launch Varnu as a worker node)\r\n"
      "\r\n------------------\r\n";
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const std::string line = PrintfText("\"%s\" 2 %i %i %i &\r\n", exe.c_str(), static_cast<int>(i),
                                        nodes[i].port, nodes[i].device);
    // The text stops at a whole line, so no command is ever cut in the middle; the nodes after
    // that point are left out.
    if (text.size() + line.size() > kMaxSyntaxChars) break;
    text += line;
  }
  return text;
}

// Same order as the lines of CommandSyntaxText, without the executable: index 0, port 4500 and
// device -4 give 2, 0, 4500, -4.
std::vector<std::string> LaunchArguments(int index, const LocalWorkerNode& node) {
  return {"2", std::to_string(index), std::to_string(node.port), std::to_string(node.device)};
}
