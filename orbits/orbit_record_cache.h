#pragma once
// The 264-byte record of the element caches (MPCORB.DAT.bin, ELEMENTS.COMET.bin) and the cache
// files themselves: int32 version word, int32 record count, then the records.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/orbit_record.h"
#include "platform/unique_fd.h"

inline constexpr std::size_t kOrbitRecordBytes = 264;
inline constexpr std::int32_t kMpcorbCacheVersion = 0x20008;

using OrbitRecordBytes = std::array<unsigned char, kOrbitRecordBytes>;

// Every field at its offset; texts cut to their field less the closing NUL, padding zero.
OrbitRecordBytes EncodeOrbitRecord(const OrbitRecord& record);
// Texts end at their first NUL (or the field's last byte).
OrbitRecord DecodeOrbitRecord(std::span<const unsigned char, kOrbitRecordBytes> bytes);

// Writes the version word, the count and the records through a temporary file that replaces
// path only once everything was written.
bool WriteOrbitCache(std::string_view path, std::int32_t version,
                     std::span<const OrbitRecord> records);

// Reads a cache record by record. Open refuses a file that is missing or not a regular file,
// whose version word is not version, whose count is negative, or that is too short for the
// records its count declares.
class OrbitCacheReader {
 public:
  bool Open(std::string_view path, std::int32_t version);
  std::int64_t count() const { return count_; }
  std::int64_t index() const { return index_; }
  // The next record as stored; nothing after the last one or on a read error.
  std::optional<OrbitRecord> Next();

 private:
  bool Fill();

  UniqueFd fd_;
  std::int64_t count_ = 0;
  std::int64_t index_ = 0;
  std::uint64_t offset_ = 0;  // of the next byte to read from the file
  std::vector<unsigned char> buffer_;
  std::size_t bufferPosition_ = 0;
};
