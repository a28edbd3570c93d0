#include "orbits/artsat_result_blocks.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <fstream>

#include "foundation/binary_io.h"

namespace {

constexpr std::int32_t kMagic = 0x1ffff;
constexpr std::int32_t kMaxSatellites = 9'999'999;
constexpr std::int32_t kMaxBlocks = 9999;
constexpr std::int32_t kMaxBlockBytes = 104'857'600;
constexpr std::size_t kIdentificationBytes = 64;
constexpr std::size_t kTleLineBytes = 100;
constexpr std::size_t kIdentityBytes = 376;

bool IsIdentityKind(std::int32_t kind) {
  return kind == 101 || kind == 104 || kind == 108;
}

// TLE refresh, TLE generation and GNSS check: three TLE texts and the id asked for.
bool IsTleTextKind(std::int32_t kind) {
  return kind >= 105 && kind <= 107;
}

bool ReadTleTexts(ByteReader& r, SatEntry& entry) {
  std::array<unsigned char, 3 * kTleLineBytes> texts{};
  if (!r.Bytes(texts)) return false;
  const auto id = r.Int32();
  if (!id) return false;
  for (std::size_t line = 0; line < 3; ++line) {
    const std::size_t at = line * kTleLineBytes;
    std::memcpy(entry.tle.data() + at, texts.data() + at, kTleLineBytes - 1);
    entry.tle[at + kTleLineBytes - 1] = 0;
  }
  entry.tleId = *id;
  return true;
}

std::string TextOf(std::span<const unsigned char> field) {
  const auto end = std::find(field.begin(), field.end(), 0);
  return std::string(field.begin(), end);
}

bool ReadSatellite(ByteReader& r, std::int32_t points, std::int32_t kind, SatEntry& entry) {
  std::array<unsigned char, kIdentificationBytes> id{};
  if (!r.Bytes(id)) return false;
  const auto value = r.Int32();
  if (!value) return false;
  entry.name = TextOf(std::span(id).first(kIdentificationBytes / 2));
  entry.designation = TextOf(std::span(id).last(kIdentificationBytes / 2));
  entry.sourceKind = *value;
  entry.timeCount = points;
  if (IsTleTextKind(kind)) return ReadTleTexts(r, entry);
  if (!IsIdentityKind(kind)) return true;
  std::array<unsigned char, kIdentityBytes> identity{};
  if (!r.Bytes(identity)) return false;
  for (std::size_t line = 0; line < 3; ++line) {
    const std::size_t at = line * kTleLineBytes;
    std::memcpy(entry.tle.data() + at, identity.data() + at, kTleLineBytes - 1);
    entry.tle[at + kTleLineBytes - 1] = 0;
  }
  return true;
}

struct ResultHead {
  std::int32_t blocks = 0, largest = 0;
};

std::optional<ResultHead> ReadHead(std::ifstream& in) {
  std::array<unsigned char, 16> bytes{};
  if (!in.read(reinterpret_cast<char*>(bytes.data()), bytes.size())) return std::nullopt;
  ByteReader r(bytes);
  const auto magic = r.Int32(), kind = r.Int32(), blocks = r.Int32(), largest = r.Int32();
  if (*magic != kMagic || *kind < 100 || *kind > 999) return std::nullopt;
  if (*blocks < 1 || *blocks > kMaxBlocks || *largest < 1 || *largest > kMaxBlockBytes)
    return std::nullopt;
  return ResultHead{*blocks, *largest};
}

void Interleave(std::vector<std::deque<SatEntry>>& lists, std::vector<SatEntry>& out) {
  for (bool any = true; any;) {
    any = false;
    for (auto& list : lists) {
      if (list.empty()) continue;
      out.push_back(std::move(list.front()));
      list.pop_front();
      any = true;
    }
  }
}

}  // namespace

bool ParseArtSatBlock(std::span<const unsigned char> block, std::vector<SatEntry>& out,
                      std::int32_t kind) {
  if (!IsIdentityKind(kind) && !IsTleTextKind(kind) && kind != 103) return false;
  ByteReader r(block);
  const auto magic = r.Int32(), count = r.Int32(), points = r.Int32();
  if (!points || *magic != kMagic || *count < 1 || *count > kMaxSatellites) return false;
  for (std::int32_t i = 0; i < *count; ++i) {
    SatEntry entry;
    if (!ReadSatellite(r, *points, kind, entry)) return false;
    out.push_back(std::move(entry));
  }
  return true;
}

bool ReadArtSatPositions(ArtSatRequest& request, std::string_view path) {
  std::ifstream in{std::string(path), std::ios::binary};
  if (!in) return false;
  const std::optional<ResultHead> head = ReadHead(in);
  if (!head) return false;
  std::vector<unsigned char> buffer(static_cast<std::size_t>(head->largest) + 100);
  std::vector<std::deque<SatEntry>> lists;
  for (std::int32_t b = 0; b < head->blocks; ++b) {
    std::array<unsigned char, 4> sizeBytes{};
    if (!in.read(reinterpret_cast<char*>(sizeBytes.data()), 4)) break;
    const std::int32_t size = *ByteReader(sizeBytes).Int32();
    if (size < 0 || size > head->largest) break;
    if (!in.read(reinterpret_cast<char*>(buffer.data()), size)) break;
    std::vector<SatEntry> entries;
    if (!ParseArtSatBlock(std::span(buffer).first(static_cast<std::size_t>(size)), entries,
                          request.kind))
      entries.clear();
    lists.emplace_back(std::make_move_iterator(entries.begin()),
                       std::make_move_iterator(entries.end()));
  }
  Interleave(lists, request.results);
  return true;
}
