#include "orbits/orbit_record_cache.h"

#include <algorithm>
#include <cstring>

#include "foundation/atomic_file_writer.h"
#include "foundation/record_fields.h"
#include "foundation/regular_file.h"

namespace {

constexpr std::size_t kHeaderBytes = 8;
constexpr std::size_t kRecordsPerChunk = 4096;

struct TextField {
  std::size_t offset;
  std::size_t width;
};
constexpr TextField kDesignationField{0, 12};
constexpr TextField kNumberField{12, 12};
constexpr TextField kNameField{24, 52};

void PutText(OrbitRecordBytes& bytes, TextField field, std::string_view text) {
  const std::size_t length = std::min(text.size(), field.width - 1);
  std::memcpy(bytes.data() + field.offset, text.data(), length);
}

std::string GetText(std::span<const unsigned char, kOrbitRecordBytes> bytes, TextField field) {
  const auto* begin = reinterpret_cast<const char*>(bytes.data() + field.offset);
  return std::string(begin, ::strnlen(begin, field.width - 1));
}

template <typename T>
T Get(std::span<const unsigned char, kOrbitRecordBytes> bytes, std::size_t offset) {
  return GetField<T>(bytes, offset);
}

}  // namespace

OrbitRecordBytes EncodeOrbitRecord(const OrbitRecord& r) {
  OrbitRecordBytes b{};
  PutText(b, kDesignationField, r.packedDesignation);
  PutText(b, kNumberField, r.numberText);
  PutText(b, kNameField, r.name);
  PutField<float>(b, 76, r.absoluteMagnitude);
  PutField<float>(b, 80, r.slope);
  PutField<std::int16_t>(b, 84, static_cast<std::int16_t>(r.epochYear));
  PutField<std::int16_t>(b, 86, static_cast<std::int16_t>(r.epochMonth));
  PutField<std::int16_t>(b, 88, static_cast<std::int16_t>(r.epochDay));
  PutField<std::int16_t>(b, 90, r.positionValid ? 1 : 0);
  PutField<double>(b, 96, r.meanAnomaly);
  PutField<double>(b, 104, r.argumentOfPerihelion);
  PutField<double>(b, 112, r.ascendingNode);
  PutField<double>(b, 120, r.inclination);
  PutField<double>(b, 128, r.eccentricity);
  PutField<double>(b, 136, r.meanMotion);
  PutField<double>(b, 144, r.semiMajorAxis);
  PutField<double>(b, 152, r.epochJd);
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
  r.packedDesignation = GetText(b, kDesignationField);
  r.numberText = GetText(b, kNumberField);
  r.name = GetText(b, kNameField);
  r.absoluteMagnitude = Get<float>(b, 76);
  r.slope = Get<float>(b, 80);
  r.epochYear = Get<std::int16_t>(b, 84);
  r.epochMonth = Get<std::int16_t>(b, 86);
  r.epochDay = Get<std::int16_t>(b, 88);
  r.positionValid = Get<std::int16_t>(b, 90) != 0;
  r.meanAnomaly = Get<double>(b, 96);
  r.argumentOfPerihelion = Get<double>(b, 104);
  r.ascendingNode = Get<double>(b, 112);
  r.inclination = Get<double>(b, 120);
  r.eccentricity = Get<double>(b, 128);
  r.meanMotion = Get<double>(b, 136);
  r.semiMajorAxis = Get<double>(b, 144);
  r.epochJd = Get<double>(b, 152);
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
