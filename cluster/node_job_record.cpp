/*
 * Packs a node's job into a fixed run of bytes, unpacks it again and says whether its values are
 * acceptable. Encoding and decoding walk the same fields in the same order, so a change to one
 * needs the same change in the other. Decoding tests only the length; ranges are judged separately
 * by ValidateNodeJobRecord, which stops at the first broken rule and returns its text.
 */
#include "cluster/node_job_record.h"

#include <algorithm>
#include <cmath>

#include "foundation/binary_io.h"
#include "foundation/printf_text.h"

namespace {

constexpr std::size_t kParamsOffset = 0;
constexpr double kMinRate = 0.0001;
constexpr int kMaxCropPixels = 32767;
constexpr int kMaxSensitivity = 100;

// Low byte first whatever the machine's own order: 10000 is 0x2710 and goes out as 0x10, 0x27. The
// unsigned cast keeps sign bits out of the shift.
void Int16(ByteWriter& w, std::int16_t value) {
  const auto u = static_cast<std::uint16_t>(value);
  const unsigned char bytes[2] = {static_cast<unsigned char>(u & 0xff),
                                  static_cast<unsigned char>(u >> 8)};
  w.Bytes(bytes);
}

std::int16_t Int16(ByteReader& r) {
  unsigned char bytes[2] = {};
  r.Bytes(bytes);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8)));
}

// NaN makes an ordering comparison false, so a test such as RateStart < kMinRate would let it
// through on its own.
bool Finite(double v) {
  return std::isfinite(v);
}

std::string ValidateParams(const TrackerParams& p) {
  if (p.Granularity < 0 || p.Granularity > 100)
    return PrintfText("Granularity %d is outside 0 to 100", p.Granularity);
  if (!Finite(p.RateStart) || p.RateStart < kMinRate) return "RateStart must be 0.0001 or greater";
  if (!Finite(p.RateStop) || p.RateStop < p.RateStart)
    return "RateStop must be a number not below RateStart";
  if (!Finite(p.Step) || p.Step < kMinRate) return "Step must be 0.0001 or greater";
  if (!Finite(p.SpeedMin) || !Finite(p.SpeedMax) || !Finite(p.PAMin) || !Finite(p.PAMax))
    return "the speed and position-angle limits must be numbers";
  // The order of the speed limits counts only while LimitSpeed is set, but the test above demands
  // finite numbers even when it is off.
  if (p.LimitSpeed && (p.SpeedMin < 0.0 || p.SpeedMin > p.SpeedMax))
    return "the speed limits must satisfy 0 <= SpeedMin <= SpeedMax";
  if (p.LimitPA && (p.PAMin < 0.0 || p.PAMin > 360.0 || p.PAMax < 0.0 || p.PAMax > 360.0))
    return "the position-angle limits must lie within 0 to 360 degrees";
  if (p.CropPixels < 0 || p.CropPixels > kMaxCropPixels)
    return PrintfText("CropPixels %d is outside 0 to %d", p.CropPixels, kMaxCropPixels);
  if (!Finite(p.TimeoutMinutes) || p.TimeoutMinutes < 0.0)
    return "TimeoutMinutes must be 0 or more";
  // Threads 0 passes only with Multithreading off; 256 is the ceiling either way.
  if (p.Threads < 0 || p.Threads > kMaxJobThreads || (p.Multithreading && p.Threads < 1))
    return PrintfText("Threads %d is outside 1 to %d", p.Threads, kMaxJobThreads);
  if (!Finite(p.MinTravel) || p.MinTravel < 0.0) return "MinTravel must be 0 or more";
  return {};
}

std::string ValidateShares(const NodeJobRecord& r) {
  // Cannot overflow: 100 shares of at most 32767 make 3,276,700.
  int sum = 0;
  for (int i = 0; i < kMaxNodes; ++i) {
    const int share = r.shares[static_cast<std::size_t>(i)];
    if (share < 0) return PrintfText("the share of node %d is negative", i);
    if (i >= r.nodeCount && share != 0)
      return PrintfText("node %d beyond the node count has a share", i);
    // Three equal nodes hold 3333 each; their 9999 lies between 10000 - 3 and 10000 and passes.
    sum += share;
  }
  // Each share is truncated from its coefficient: up to one unit per node goes missing.
  if (sum > kShareUnits || sum < kShareUnits - r.nodeCount)
    return PrintfText("the shares add up to %d, not 10000", sum);
  return {};
}

}  // namespace

std::vector<unsigned char> EncodeNodeJobRecord(const NodeJobRecord& r) {
  ByteWriter w;
  w.Bytes(EncodeTrackerParams(r.params));
  Int16(w, r.thresholdLevel);
  Int16(w, r.secondValue);
  // All 100 slots are written whatever nodeCount is, which keeps the length fixed: 2 + 2 + 200 +
  // 16 bytes follow the parameters.
  for (std::int16_t share : r.shares) Int16(w, share);
  w.Int32(r.thirdValue);
  w.Int32(r.fileCount);
  w.Int32(r.nodeCount);
  w.Int32(r.nodeIndex);
  return w.Take();
}

std::optional<NodeJobRecord> DecodeNodeJobRecord(std::span<const unsigned char> bytes) {
  // This one length test is what lets the reads below dereference their results unchecked.
  if (bytes.size() < kNodeJobRecordBytes) return std::nullopt;
  NodeJobRecord r;
  TrackerParamsBlock block{};
  std::copy_n(bytes.begin() + kParamsOffset, block.size(), block.begin());
  r.params = DecodeTrackerParams(block);
  ByteReader reader(bytes.subspan(block.size()));
  r.thresholdLevel = Int16(reader);
  r.secondValue = Int16(reader);
  for (std::int16_t& share : r.shares) share = Int16(reader);
  r.thirdValue = *reader.Int32();
  r.fileCount = *reader.Int32();
  r.nodeCount = *reader.Int32();
  r.nodeIndex = *reader.Int32();
  return r;
}

std::string ValidateNodeJobRecord(const NodeJobRecord& r) {
  // The count is tested first because the index test and ValidateShares rely on it; with 3 nodes
  // the index runs from 0 to 2.
  if (r.nodeCount < 1 || r.nodeCount > kMaxNodes)
    return PrintfText("node count %d is outside 1 to 100", r.nodeCount);
  if (r.nodeIndex < 0 || r.nodeIndex >= r.nodeCount)
    return PrintfText("node index %d is outside 0 to %d", r.nodeIndex, r.nodeCount - 1);
  if (std::string e = ValidateShares(r); !e.empty()) return e;
  if (r.thresholdLevel < 0) return PrintfText("threshold level %d is negative", r.thresholdLevel);
  if (r.secondValue < 0) return PrintfText("minimum threshold %d is negative", r.secondValue);
  if (r.thirdValue < 0 || r.thirdValue > kMaxSensitivity)
    return PrintfText("sensitivity %d is outside 0 to 100", r.thirdValue);
  return ValidateParams(r.params);
}
