#include "orbits/position_result_blocks.h"

#include <cstring>

#include "foundation/binary_io.h"
#include "foundation/ops_path.h"
#include "orbits/position_request.h"
#include "orbits/result_file_reader.h"
#include "orbits/result_interleave.h"

namespace {

constexpr std::size_t kRequestedObjectBytes = 376;
constexpr std::int32_t kMaxRecords = 9'999'999;

struct Span {
  std::size_t from, to, bytes;
};

// Requested-object bytes to exchange-record bytes; the mean daily motion stays 0.
constexpr Span kCopies[] = {
    {4, 0, 12},                   // packed designation
    {16, 12, 12},                 // number text
    {28, 24, 52},                 // name
    {160, 76, 8},                 // H, G
    {152, 84, 6},                 // epoch year, month, day
    {320, 90, 2},                 // position-valid flag
    {104, 96, 8},                 // M
    {136, 104, 8},                // argument of perihelion
    {144, 112, 8},                // node
    {128, 120, 8},                // i
    {120, 128, 8},                // e
    {112, 144, 8},                // a
    {80, 152, 8},                 // epoch Julian Date
    {88, 160, 8},                 // perihelion Julian Date
    {96, 168, 8},                 // q
    {168, 176, 80},               // computed position fields
    {264, 256, 48}, {0, 304, 4},  // kind
};

OrbitExchangeRecord ExchangeRecordOf(std::span<const unsigned char> object) {
  OrbitExchangeBytes bytes{};
  for (const Span& s : kCopies) std::memcpy(bytes.data() + s.to, object.data() + s.from, s.bytes);
  return DecodeExchangeRecord(bytes);
}

}  // namespace

bool ParsePrecisePositionsBlock(std::span<const unsigned char> block,
                                std::vector<OrbitExchangeRecord>& out) {
  ByteReader r(block);
  const auto magic = r.Int32(), count = r.Int32();
  if (!count || *magic != kResultMagic || *count < 1 || *count > kMaxRecords) return false;
  const std::size_t n = static_cast<std::size_t>(*count);
  if (n > r.remaining() / kRequestedObjectBytes) return false;
  const auto records = block.subspan(r.position());
  for (std::size_t i = 0; i < n; ++i)
    out.push_back(ExchangeRecordOf(records.subspan(i * kRequestedObjectBytes)));
  return true;
}

bool ReadPrecisePositions(std::string_view path, std::vector<OrbitExchangeRecord>& results) {
  ResultFileReader reader;
  if (!reader.Open(path, 100, 999)) return false;
  std::vector<std::vector<OrbitExchangeRecord>> blocks;
  for (std::int32_t b = 0; b < reader.head().blocks; ++b) {
    const auto block = reader.NextBlock();
    if (!block) break;
    std::vector<OrbitExchangeRecord> records;
    if (!ParsePrecisePositionsBlock(*block, records)) records.clear();
    blocks.push_back(std::move(records));
  }
  InterleaveBlocks(blocks, results);
  return true;
}

bool ReadPrecisePositions(PositionRequest& request) {
  const std::string path = GetOpsPath(kResultFileName);
  return !path.empty() && ReadPrecisePositions(path, request.results);
}
