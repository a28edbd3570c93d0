#pragma once
// The cluster options record, kept in "/skyloom_conf.dat" of the data folder: the version word
// 0x20001, then 64 bytes. Byte 0 enables cluster operation; the rest is kept as read.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

struct ClusterOptions {
  std::array<std::uint8_t, 64> bytes{1};
  bool ClusterOperationEnabled() const { return bytes[0] != 0; }
};
static_assert(sizeof(ClusterOptions) == 64);

constexpr std::int32_t kClusterOptionsVersion = 0x20001;

std::optional<ClusterOptions> DecodeClusterOptionsFile(std::span<const unsigned char> bytes);
std::vector<unsigned char> EncodeClusterOptionsFile(const ClusterOptions& options);

ClusterOptions LoadClusterOptions();
bool SaveClusterOptions(const ClusterOptions& options);
// The "Enable cluster operation" command: inverts byte 0 and saves; the record in memory
// stays changed when the file cannot be written.
bool ToggleClusterOperationFlag(ClusterOptions& options);
