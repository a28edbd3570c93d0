#include "foundation/cluster_options.h"

#include "foundation/binary_io.h"
#include "foundation/paths.h"

namespace {

constexpr const char* kFileName = "/skyloom_conf.dat";

}  // namespace

std::optional<ClusterOptions> DecodeClusterOptionsFile(std::span<const unsigned char> bytes) {
  ByteReader reader(bytes);
  ClusterOptions options;
  if (reader.Int32() != kClusterOptionsVersion || !reader.Bytes(options.bytes)) {
    return std::nullopt;
  }
  return options;
}

std::vector<unsigned char> EncodeClusterOptionsFile(const ClusterOptions& options) {
  ByteWriter writer;
  writer.Int32(kClusterOptionsVersion);
  writer.Bytes(options.bytes);
  return writer.Take();
}

ClusterOptions LoadClusterOptions() {
  auto bytes = ReadFileHead(DataFolderFile(kFileName), 4 + sizeof(ClusterOptions));
  if (!bytes) return {};
  return DecodeClusterOptionsFile(*bytes).value_or(ClusterOptions{});
}

bool SaveClusterOptions(const ClusterOptions& options) {
  return WriteFileAtomic(DataFolderFile(kFileName), EncodeClusterOptionsFile(options));
}

bool ToggleClusterOperationFlag(ClusterOptions& options) {
  options.bytes[0] = options.bytes[0] ? 0 : 1;
  return SaveClusterOptions(options);
}
