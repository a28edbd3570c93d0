#include "orbits/orbit_record_cache.h"

#include <algorithm>
#include <cstring>

#include "foundation/record_fields.h"
#include "foundation/regular_file.h"
#include "orbits/element_head.h"
#include "platform/atomic_file_writer.h"

namespace {

constexpr std::size_t kHeaderBytes = 8;
constexpr std::size_t kRecordsPerChunk = 4096;

template <typename T>
T Get(std::span<const unsigned char, kOrbitRecordBytes> bytes, std::size_t offset) {
  return GetField<T>(bytes, offset);
}

}  // namespace

OrbitRecordBytes EncodeOrbitRecord(const OrbitRecord& r) {
  OrbitRecordBytes b{};
  EncodeElementHead(b, r);
  PutField<double>(b, 160, r.perihelionHours);
  PutField<std::int16_t>(b, 168, static_cast<std::int16_t>(r.perihelionYear));
  PutField<std::uint8_t>(b, 170, static_cast<std::uint8_t>(r.perihelionMonth));
  PutField<std::uint8_t>(b, 171, static_cast<std::uint8_t>(r.perihelionDay));
  PutField<std::uint8_t>(b, 172, static_cast<std::uint8_t>(r.perihelionHour));
  PutField<std::uint8_t>(b, 173, static_cast<std::uint8_t>(r.perihelionMinute));
  PutField<std::uint8_t>(b, 174, static_cast<std::uint8_t>(r.perihelionSecond));
  PutField<double>(b, 176, r.perihelionDistance);
  PutField<double>(b, 184, r.computedRa);
  PutField<double>(b, 192, r.computedDec);
  PutField<double>(b, 200, r.computedMagnitude);
  PutField<double>(b, 208, r.computedSpeed);
  PutField<double>(b, 216, r.computedAngle);
  PutField<double>(b, 224, r.computedDistance);
  PutField<std::int32_t>(b, 232, r.elementType);
  PutField<double>(b, 240, r.pixelX);
  PutField<double>(b, 248, r.pixelY);
  PutField<std::uint32_t>(b, 256, r.displayFlags);
  return b;
}

OrbitRecord DecodeOrbitRecord(std::span<const unsigned char, kOrbitRecordBytes> b) {
  OrbitRecord r;
  DecodeElementHead(b, r);
  r.perihelionHours = Get<double>(b, 160);
  r.perihelionYear = Get<std::int16_t>(b, 168);
  r.perihelionMonth = Get<std::uint8_t>(b, 170);
  r.perihelionDay = Get<std::uint8_t>(b, 171);
  r.perihelionHour = Get<std::uint8_t>(b, 172);
  r.perihelionMinute = Get<std::uint8_t>(b, 173);
  r.perihelionSecond = Get<std::uint8_t>(b, 174);
  r.perihelionDistance = Get<double>(b, 176);
  r.computedRa = Get<double>(b, 184);
  r.computedDec = Get<double>(b, 192);
  r.computedMagnitude = Get<double>(b, 200);
  r.computedSpeed = Get<double>(b, 208);
  r.computedAngle = Get<double>(b, 216);
  r.computedDistance = Get<double>(b, 224);
  r.elementType = Get<std::int32_t>(b, 232);
  r.pixelX = Get<double>(b, 240);
  r.pixelY = Get<double>(b, 248);
  r.displayFlags = Get<std::uint32_t>(b, 256);
  return r;
}

bool WriteOrbitCache(std::string_view path, std::int32_t version,
                     std::span<const OrbitRecord> records) {
  AtomicFileWriter file;
  if (!file.Open(path)) return false;
  std::vector<unsigned char> chunk(kHeaderBytes);
  PutField<std::int32_t>(chunk, 0, version);
  PutField<std::int32_t>(chunk, 4, static_cast<std::int32_t>(records.size()));
  for (const OrbitRecord& record : records) {
    const OrbitRecordBytes bytes = EncodeOrbitRecord(record);
    chunk.insert(chunk.end(), bytes.begin(), bytes.end());
    if (chunk.size() >= kRecordsPerChunk * kOrbitRecordBytes) {
      if (!file.Write(chunk)) return false;
      chunk.clear();
    }
  }
  return file.Write(chunk) && file.Commit();
}

bool OrbitCacheReader::Open(std::string_view path, std::int32_t version) {
  *this = OrbitCacheReader{};
  std::optional<RegularFile> file = OpenRegularFile(path);
  if (!file) return false;
  std::array<unsigned char, kHeaderBytes> header{};
  if (!ReadFullyAt(file->fd.get(), 0, header)) return false;
  const std::int64_t count = GetField<std::int32_t>(header, 4);
  if (GetField<std::int32_t>(header, 0) != version || count < 0) return false;
  const std::uint64_t needed = kHeaderBytes + static_cast<std::uint64_t>(count) * kOrbitRecordBytes;
  if (needed > file->size) return false;
  fd_ = std::move(file->fd);
  count_ = count;
  offset_ = kHeaderBytes;
  return true;
}

bool OrbitCacheReader::Fill() {
  const auto records =
      static_cast<std::size_t>(std::min<std::int64_t>(count_ - index_, kRecordsPerChunk));
  buffer_.resize(records * kOrbitRecordBytes);
  bufferPosition_ = 0;
  if (!ReadFullyAt(fd_.get(), offset_, buffer_)) {
    buffer_.clear();
    return false;
  }
  offset_ += buffer_.size();
  return true;
}

std::optional<OrbitRecord> OrbitCacheReader::Next() {
  if (!fd_ || index_ >= count_) return std::nullopt;
  if (bufferPosition_ >= buffer_.size() && !Fill()) return std::nullopt;
  const std::span<const unsigned char, kOrbitRecordBytes> bytes(buffer_.data() + bufferPosition_,
                                                                kOrbitRecordBytes);
  bufferPosition_ += kOrbitRecordBytes;
  ++index_;
  return DecodeOrbitRecord(bytes);
}
