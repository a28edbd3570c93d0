#pragma once
// The worker-node wire format: one 16-byte header per message, then the action's data block.
// Little-endian, records laid out with their padding.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cluster/dataset_file.h"

constexpr std::int32_t kNodeProtocolVersion = 177074;
constexpr std::size_t kNodeHeaderBytes = 16;
constexpr std::size_t kNodeInfoBytes = 516;
constexpr std::size_t kFolderListingHeadBytes = 1032;
constexpr std::size_t kFolderEntryBytes = 416;
constexpr std::size_t kFileDeleteRequestBytes = 1028;
constexpr std::size_t kUploadHeaderBytes = 2056;
constexpr std::size_t kClusterJobHeadBytes = 392;
constexpr std::size_t kNodeStateReportBytes = 8;
constexpr std::size_t kStatusReplyBytes = 8;
constexpr std::size_t kDatasetFileBytes = 48;  // time, length, SHA-256
constexpr std::size_t kNodePathField = 1024;
constexpr int kMaxClusterEntries = 100;

enum NodeAction : std::int32_t {
  ACTION_PING = 0,
  ACTION_PING_REPLY = 1,
  ACTION_RESTART = 2,
  ACTION_VIEW = 3,
  ACTION_VIEW_REPLY = 4,
  ACTION_FILE_DELETE = 5,
  ACTION_FILE_DELETE_REPLY = 6,
  ACTION_VIEW_LOG = 7,
  ACTION_VIEW_LOG_REPLY = 8,
  ACTION_STATUS = 9,
  ACTION_STATUS_REPLY = 10,
  ACTION_UPLOAD = 11,
  ACTION_UPLOAD_REPLY = 12,
  ACTION_COMPUTE = 13,
  ACTION_NODE_STATE = 14,
  ACTION_DOWNLOAD = 15,
  ACTION_DOWNLOAD_REPLY = 16,
  ACTION_FILE_CLEAN = 17,
  ACTION_FILE_CLEAN_REPLY = 18,
};

// Node states of NodeStateReport; kNodeUploadFailed is ours (a dataset that did not arrive).
enum NodeState : std::int32_t {
  kNodeComputing = 1,
  kNodeFinished = 2,
  kNodeDatasetMissing = 3,
  kNodeIdle = 4,
  kNodePacking = 5,
};

// "ACTION_PING" and so on; empty for an unknown action.
std::string_view NodeActionName(std::int32_t action);

struct NodeMessageHeader {
  std::int32_t version = kNodeProtocolVersion;
  std::int32_t action = 0;
  std::int64_t length = 0;
};
std::array<unsigned char, kNodeHeaderBytes> EncodeHeader(const NodeMessageHeader& header);
NodeMessageHeader DecodeHeader(std::span<const unsigned char, kNodeHeaderBytes> bytes);

// The largest data block an end accepts for an action, checked before anything is allocated.
std::int64_t MaxDataLength(std::int32_t action, std::int64_t maxUploadFileBytes);

struct NodeInfo {
  std::int32_t device = -1;
  std::string deviceName = "unknown";
  std::string deviceMemory = "unknown";
  std::string version;
  std::string diskUsage;
};
std::vector<unsigned char> EncodeNodeInfo(const NodeInfo& info);
std::optional<NodeInfo> DecodeNodeInfo(std::span<const unsigned char> bytes);

struct FolderEntry {
  std::string name;
  double size = 0.0;
  bool isFolder = false;
};
struct FolderListing {
  bool isRoot = true;
  std::string folder;
  std::vector<FolderEntry> entries;
};
std::vector<unsigned char> EncodeFolderListing(const FolderListing& listing);
// Nothing when the count reaches beyond the block.
std::optional<FolderListing> DecodeFolderListing(std::span<const unsigned char> bytes);

struct FileDeleteRequest {
  bool isFolder = false;
  std::string path;
};
std::vector<unsigned char> EncodeFileDeleteRequest(const FileDeleteRequest& request);
std::optional<FileDeleteRequest> DecodeFileDeleteRequest(std::span<const unsigned char> bytes);

enum StatusKind : std::int32_t {
  kStatusCheckDataset = 0,
  kStatusProgress = 1,
  kStatusEndRun = 2,
  kStatusCancel = 3,
};
struct NodeStatusRequest {
  std::int32_t kind = kStatusProgress;
  std::vector<DatasetFile> files;  // kind 0 only
};
std::vector<unsigned char> EncodeStatusRequest(const NodeStatusRequest& request);
// Nothing when the block is shorter than 8 bytes or than its count of files needs.
std::optional<NodeStatusRequest> DecodeStatusRequest(std::span<const unsigned char> bytes);

std::vector<unsigned char> EncodeStatusReply(bool found);
std::optional<bool> DecodeStatusReply(std::span<const unsigned char> bytes);

struct NodeStateReport {
  std::int32_t state = kNodeIdle;
  std::int32_t progress = 0;
};
std::vector<unsigned char> EncodeNodeState(const NodeStateReport& report);
std::optional<NodeStateReport> DecodeNodeState(std::span<const unsigned char> bytes);

struct UploadHeader {
  std::string dataset;
  std::string fileName;
  std::int32_t fileSize = 0;
  std::int32_t fileIndex = 0;
};
std::vector<unsigned char> EncodeUploadHeader(const UploadHeader& header);
std::optional<UploadHeader> DecodeUploadHeader(std::span<const unsigned char> bytes);

// The job head as the tracker's job record reads it (388 bytes) plus padding, then the files.
struct ClusterJob {
  std::vector<unsigned char> head;  // kClusterJobHeadBytes
  std::vector<DatasetFile> files;
};
std::vector<unsigned char> EncodeClusterJob(const ClusterJob& job);
// Nothing when the image count at 376 disagrees with the block's length.
std::optional<ClusterJob> DecodeClusterJob(std::span<const unsigned char> bytes);
constexpr std::size_t kJobImageCountOffset = 376;
constexpr std::size_t kJobNodeIndexOffset = 384;
// Shares in 1/10000 of each entry's coefficient of their sum, truncated.
std::vector<std::uint16_t> ShareTable(std::span<const double> coefficients);
