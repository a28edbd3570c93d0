#pragma once
// The job record a controlling instance sends each worker node: the tracker's parameters, the
// thresholds, every node's share of the search and the node's place among them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tracker/tracker_params.h"

constexpr std::size_t kNodeJobRecordBytes = 388;
constexpr int kMaxNodes = 100;
constexpr int kShareUnits = 10000;
constexpr int kMaxJobThreads = 256;
struct NodeJobRecord {
  TrackerParams params;
  std::int16_t thresholdLevel = 0;
  std::int16_t secondValue = 0;  // the minimum threshold
  std::array<std::int16_t, kMaxNodes> shares{};
  std::int32_t thirdValue = 0;  // the sensitivity
  std::int32_t fileCount = 0;
  std::int32_t nodeCount = 1;
  std::int32_t nodeIndex = 0;
};

std::vector<unsigned char> EncodeNodeJobRecord(const NodeJobRecord& record);
// Nothing when bytes is shorter than the record; bytes after it are ignored.
std::optional<NodeJobRecord> DecodeNodeJobRecord(std::span<const unsigned char> bytes);
// Empty when every field is in range, else the reason.
std::string ValidateNodeJobRecord(const NodeJobRecord& record);
