/*
 * Turns the cluster's messages into bytes and back, and sets how long each action's data may be.
 * An Encode function and its Decode partner share one field order and one set of widths, so they
 * must change together. Decoders of variable input test the length first and return nothing when
 * it is too short, which is why the field reads after that are dereferenced unchecked. Counts from
 * the wire are held against the bytes present before memory is reserved for them. Nothing here
 * touches a socket or keeps state.
 */
#include "cluster/node_protocol.h"

#include <array>
#include <cmath>
#include <cstring>

#include "foundation/binary_io.h"

namespace {

constexpr std::size_t kTextField = 128;
constexpr std::size_t kEntryNameField = 400;
constexpr std::int64_t kMaxSmallRequest = 64 * 1024;
constexpr std::int64_t kMaxListing = 64LL * 1024 * 1024;
constexpr std::int64_t kMaxLog = 8LL * 1024 * 1024;
constexpr std::int64_t kMaxTimes = 1000000;
constexpr std::int64_t kMaxDetections = 10000000;

void Pad(ByteWriter& w, std::size_t count) {
  w.Zeros(count);
}

// Writes no count: the status request puts it before the entries, the cluster job inside its head.
void WriteDatasetFiles(ByteWriter& w, std::span<const DatasetFile> files) {
  for (const DatasetFile& f : files) {
    w.Double(f.time);
    w.Int64(f.size);
    w.Bytes(f.digest);
  }
}

// The caller must have shown that count entries are present, since neither the allocation nor the
// reads are tested here.
std::vector<DatasetFile> ReadDatasetFiles(ByteReader& r, std::size_t count) {
  std::vector<DatasetFile> files(count);
  for (DatasetFile& f : files) {
    f.time = *r.Double();
    f.size = *r.Int64();
    r.Bytes(f.digest);
  }
  return files;
}

}  // namespace

std::string_view NodeActionName(std::int32_t action) {
  // The position is the action's number, so 0 gives "ACTION_PING" and 18 the last name; a name
  // inserted in the middle shifts all those after it.
  static constexpr std::array<std::string_view, 19> kNames{
      "ACTION_PING",           "ACTION_PING_REPLY",  "ACTION_RESTART",           "ACTION_VIEW",
      "ACTION_VIEW_REPLY",     "ACTION_FILE_DELETE", "ACTION_FILE_DELETE_REPLY", "ACTION_VIEW_LOG",
      "ACTION_VIEW_LOG_REPLY", "ACTION_STATUS",      "ACTION_STATUS_REPLY",      "ACTION_UPLOAD",
      "ACTION_UPLOAD_REPLY",   "ACTION_COMPUTE",     "ACTION_NODE_STATE",        "ACTION_DOWNLOAD",
      "ACTION_DOWNLOAD_REPLY", "ACTION_FILE_CLEAN",  "ACTION_FILE_CLEAN_REPLY"};
  // An unknown number gives an empty view, so a number from the wire can be passed in as it is.
  if (action < 0 || action >= static_cast<std::int32_t>(kNames.size())) return {};
  return kNames[static_cast<std::size_t>(action)];
}

// The writer holds 4 + 4 + 8 = 16 bytes. kNodeHeaderBytes must not exceed that, or the copy would
// read past them.
std::array<unsigned char, kNodeHeaderBytes> EncodeHeader(const NodeMessageHeader& h) {
  ByteWriter w;
  w.Int32(h.version);
  w.Int32(h.action);
  w.Int64(h.length);
  std::array<unsigned char, kNodeHeaderBytes> out{};
  std::memcpy(out.data(), w.bytes().data(), out.size());
  return out;
}

// The span's fixed size makes a length test needless. Version, action and length are only split
// out, not judged.
NodeMessageHeader DecodeHeader(std::span<const unsigned char, kNodeHeaderBytes> bytes) {
  ByteReader r(bytes);
  NodeMessageHeader h;
  h.version = *r.Int32();
  h.action = *r.Int32();
  h.length = *r.Int64();
  return h;
}

// An upper bound, not the exact length: the decoders still test what arrives. maxUploadFileBytes
// matters for ACTION_UPLOAD alone.
std::int64_t MaxDataLength(std::int32_t action, std::int64_t maxUploadFileBytes) {
  switch (action) {
    case ACTION_PING_REPLY:
      return kNodeInfoBytes;
    case ACTION_VIEW:
      return kNodePathField;
    case ACTION_VIEW_REPLY:
      return kMaxListing;
    case ACTION_FILE_DELETE:
      return kFileDeleteRequestBytes;
    case ACTION_FILE_DELETE_REPLY:
      return 1;
    case ACTION_VIEW_LOG_REPLY:
      return kMaxLog;
    case ACTION_STATUS:
      // 8 bytes of kind and count, then room for 1,000,000 file entries.
      return 8 + static_cast<std::int64_t>(kDatasetFileBytes) * kMaxTimes;
    case ACTION_STATUS_REPLY:
      return kStatusReplyBytes;
    case ACTION_UPLOAD:
      return static_cast<std::int64_t>(kUploadHeaderBytes) + maxUploadFileBytes;
    case ACTION_COMPUTE:
      return static_cast<std::int64_t>(kClusterJobHeadBytes + kDatasetFileBytes * kMaxTimes);
    case ACTION_NODE_STATE:
      return kNodeStateReportBytes;
    case ACTION_DOWNLOAD_REPLY:
      // 4 + 56 * 10,000,000 = 560,000,004 bytes.
      return 4 + 56 * kMaxDetections;
    // Actions without a case of their own, such as ACTION_PING and ACTION_UPLOAD_REPLY, and
    // unknown numbers get 65536 bytes.
    default:
      return kMaxSmallRequest;
  }
}

std::vector<unsigned char> EncodeNodeInfo(const NodeInfo& info) {
  ByteWriter w;
  w.Int32(info.device);
  WriteTextField(w, info.deviceName, kTextField);
  WriteTextField(w, info.deviceMemory, kTextField);
  WriteTextField(w, info.version, kTextField);
  WriteTextField(w, info.diskUsage, kTextField);
  return w.Take();
}

std::optional<NodeInfo> DecodeNodeInfo(std::span<const unsigned char> bytes) {
  // Only a short block is refused; bytes after the record are ignored.
  if (bytes.size() < kNodeInfoBytes) return std::nullopt;
  ByteReader r(bytes);
  NodeInfo info;
  info.device = *r.Int32();
  ReadTextField(r, kTextField, info.deviceName);
  ReadTextField(r, kTextField, info.deviceMemory);
  ReadTextField(r, kTextField, info.version);
  ReadTextField(r, kTextField, info.diskUsage);
  return info;
}

std::vector<unsigned char> EncodeFolderListing(const FolderListing& listing) {
  ByteWriter w;
  w.Int32(static_cast<std::int32_t>(listing.entries.size()));
  w.Int32(listing.isRoot ? 1 : 0);
  WriteTextField(w, listing.folder, kNodePathField);
  for (const FolderEntry& e : listing.entries) {
    WriteTextField(w, e.name, kEntryNameField);
    w.Double(e.size);
    w.Int32(e.isFolder ? 1 : 0);
    // With the 8-byte size and the 4-byte flag, the padding brings the part after the name to 16
    // bytes. The decoder must skip the same 4, or the next name would start too early.
    Pad(w, 4);
  }
  return w.Take();
}

std::optional<FolderListing> DecodeFolderListing(std::span<const unsigned char> bytes) {
  if (bytes.size() < kFolderListingHeadBytes) return std::nullopt;
  ByteReader r(bytes);
  const std::int32_t count = *r.Int32();
  FolderListing listing;
  listing.isRoot = *r.Int32() != 0;
  ReadTextField(r, kNodePathField, listing.folder);
  // Tested before the resize, so a count of 1,000,000 with bytes for ten entries reserves nothing.
  // Dividing the remaining bytes avoids a product that could overflow.
  if (count < 0 || static_cast<std::uint64_t>(count) > r.remaining() / kFolderEntryBytes)
    return std::nullopt;
  listing.entries.resize(static_cast<std::size_t>(count));
  for (FolderEntry& e : listing.entries) {
    ReadTextField(r, kEntryNameField, e.name);
    e.size = *r.Double();
    e.isFolder = *r.Int32() != 0;
    r.Skip(4);
  }
  return listing;
}

std::vector<unsigned char> EncodeFileDeleteRequest(const FileDeleteRequest& request) {
  ByteWriter w;
  w.Int32(request.isFolder ? 1 : 0);
  WriteTextField(w, request.path, kNodePathField);
  return w.Take();
}

std::optional<FileDeleteRequest> DecodeFileDeleteRequest(std::span<const unsigned char> bytes) {
  if (bytes.size() < kFileDeleteRequestBytes) return std::nullopt;
  ByteReader r(bytes);
  FileDeleteRequest request;
  request.isFolder = *r.Int32() != 0;
  ReadTextField(r, kNodePathField, request.path);
  return request;
}

std::vector<unsigned char> EncodeStatusRequest(const NodeStatusRequest& request) {
  ByteWriter w;
  w.Int32(request.kind);
  // Other kinds are sent as 8 bytes with a count of 0; entries in request.files are dropped
  // without notice.
  if (request.kind != kStatusCheckDataset) {
    w.Int32(0);
    return w.Take();
  }
  w.Int32(static_cast<std::int32_t>(request.files.size()));
  WriteDatasetFiles(w, request.files);
  return w.Take();
}

std::optional<NodeStatusRequest> DecodeStatusRequest(std::span<const unsigned char> bytes) {
  if (bytes.size() < 8) return std::nullopt;
  ByteReader r(bytes);
  NodeStatusRequest request;
  request.kind = *r.Int32();
  const std::int32_t count = *r.Int32();
  // For these kinds the count is read but not judged, so even a negative one passes.
  if (request.kind != kStatusCheckDataset) return request;
  if (count < 0 || static_cast<std::uint64_t>(count) > r.remaining() / kDatasetFileBytes)
    return std::nullopt;
  request.files = ReadDatasetFiles(r, static_cast<std::size_t>(count));
  return request;
}

// 4 + 1 + 3 = 8 bytes. The leading number must stay 0, since DecodeStatusReply refuses any other
// value.
std::vector<unsigned char> EncodeStatusReply(bool found) {
  ByteWriter w;
  w.Int32(0);
  w.Byte(found ? 1 : 0);
  Pad(w, 3);
  return w.Take();
}

// Nothing means an unreadable reply, false a readable one that says not found. Testing the
// optional itself is true for both answers, so callers must look at the value inside.
std::optional<bool> DecodeStatusReply(std::span<const unsigned char> bytes) {
  if (bytes.size() < kStatusReplyBytes) return std::nullopt;
  ByteReader r(bytes);
  if (*r.Int32() != 0) return std::nullopt;
  return *r.Byte() != 0;
}

std::vector<unsigned char> EncodeNodeState(const NodeStateReport& report) {
  ByteWriter w;
  w.Int32(report.state);
  w.Int32(report.progress);
  return w.Take();
}

// State and progress come back as sent; their ranges are left to the caller.
std::optional<NodeStateReport> DecodeNodeState(std::span<const unsigned char> bytes) {
  if (bytes.size() < kNodeStateReportBytes) return std::nullopt;
  ByteReader r(bytes);
  NodeStateReport report;
  report.state = *r.Int32();
  report.progress = *r.Int32();
  return report;
}

std::vector<unsigned char> EncodeUploadHeader(const UploadHeader& h) {
  ByteWriter w;
  WriteTextField(w, h.dataset, kNodePathField);
  WriteTextField(w, h.fileName, kNodePathField);
  // The size travels as 32 bits, so the largest that can be stated is 2,147,483,647 bytes.
  w.Int32(h.fileSize);
  w.Int32(h.fileIndex);
  return w.Take();
}

// Reads the header alone: fileSize is not compared with the bytes that follow it, and negative
// numbers come through.
std::optional<UploadHeader> DecodeUploadHeader(std::span<const unsigned char> bytes) {
  if (bytes.size() < kUploadHeaderBytes) return std::nullopt;
  ByteReader r(bytes);
  UploadHeader h;
  ReadTextField(r, kNodePathField, h.dataset);
  ReadTextField(r, kNodePathField, h.fileName);
  h.fileSize = *r.Int32();
  h.fileIndex = *r.Int32();
  return h;
}

std::vector<unsigned char> EncodeClusterJob(const ClusterJob& job) {
  ByteWriter w;
  w.Bytes(job.head);
  // A short head is filled up with zeros here and a long one is cut by the resize below, so the
  // file entries start at the same offset in every job.
  if (job.head.size() < kClusterJobHeadBytes) Pad(w, kClusterJobHeadBytes - job.head.size());
  std::vector<unsigned char> bytes = w.Take();
  bytes.resize(kClusterJobHeadBytes);
  ByteWriter count;
  count.Int32(static_cast<std::int32_t>(job.files.size()));
  // Replaces whatever count the head carried, so the number sent matches job.files even if the
  // caller left that field stale.
  std::memcpy(bytes.data() + kJobImageCountOffset, count.bytes().data(), 4);
  ByteWriter files;
  WriteDatasetFiles(files, job.files);
  bytes.insert(bytes.end(), files.bytes().begin(), files.bytes().end());
  return bytes;
}

std::optional<ClusterJob> DecodeClusterJob(std::span<const unsigned char> bytes) {
  if (bytes.size() < kClusterJobHeadBytes) return std::nullopt;
  ByteReader r(bytes.subspan(kJobImageCountOffset, 4));
  const std::int32_t count = *r.Int32();
  const std::size_t rest = bytes.size() - kClusterJobHeadBytes;
  // Stricter than the other decoders, as the length must fit exactly. Both tests are needed: two
  // entries and 5 spare bytes still divide to 2, and only the remainder shows the surplus.
  if (count < 0 || static_cast<std::uint64_t>(count) != rest / kDatasetFileBytes ||
      rest % kDatasetFileBytes != 0)
    return std::nullopt;
  ClusterJob job;
  // The head is kept whole, its count included, so encoding the decoded job gives the same bytes
  // again.
  job.head.assign(bytes.begin(), bytes.begin() + kClusterJobHeadBytes);
  ByteReader files(bytes.subspan(kClusterJobHeadBytes));
  job.files = ReadDatasetFiles(files, static_cast<std::size_t>(count));
  return job;
}

// Turns relative weights into ten-thousandths of their sum, cut down to whole units. Weights 1, 1,
// 1 give 3333 each, 9999 in all, a shortfall ValidateShares allows for; weights 1 and 3 give 2500
// and 7500. Weights must not be negative, as the result is unsigned.
std::vector<std::uint16_t> ShareTable(std::span<const double> coefficients) {
  double sum = 0.0;
  for (double c : coefficients) sum += c;
  std::vector<std::uint16_t> shares;
  for (double c : coefficients)
    shares.push_back(sum > 0.0 ? static_cast<std::uint16_t>(std::trunc(c / sum * 10000.0)) : 0);
  return shares;
}
