#include "imagemodel/detection_record.h"

#include "foundation/binary_io.h"
#include "foundation/record_fields.h"

DetectionRecordBytes EncodeDetectionRecord(const DetectionRecord& r) {
  DetectionRecordBytes b{};
  PutField(b, 0, r.RateX);
  PutField(b, 8, r.RateY);
  PutField(b, 16, r.RateXEnd);
  PutField(b, 24, r.RateYEnd);
  PutField(b, 32, r.Spread);
  PutField(b, 40, r.Peak);
  PutField(b, 44, r.X);
  PutField(b, 48, r.Y);
  return b;
}

DetectionRecord DecodeDetectionRecord(std::span<const unsigned char, kDetectionRecordBytes> b) {
  DetectionRecord r;
  r.RateX = GetField<double>(b, 0);
  r.RateY = GetField<double>(b, 8);
  r.RateXEnd = GetField<double>(b, 16);
  r.RateYEnd = GetField<double>(b, 24);
  r.Spread = GetField<double>(b, 32);
  r.Peak = GetField<std::uint16_t>(b, 40);
  r.X = GetField<std::int32_t>(b, 44);
  r.Y = GetField<std::int32_t>(b, 48);
  return r;
}

std::vector<unsigned char> EncodeDetectionList(std::span<const DetectionRecord> list) {
  ByteWriter writer;
  writer.Int32(static_cast<std::int32_t>(list.size()));
  for (const DetectionRecord& record : list) writer.Bytes(EncodeDetectionRecord(record));
  return writer.Take();
}

std::optional<DetectionList> DecodeDetectionList(std::span<const unsigned char> bytes) {
  ByteReader reader(bytes);
  const std::optional<std::int32_t> count = reader.Int32();
  if (!count || *count < 0) return std::nullopt;
  const std::uint64_t needed = static_cast<std::uint64_t>(*count) * kDetectionRecordBytes;
  if (needed > reader.remaining()) return std::nullopt;
  DetectionList list;
  list.reserve(static_cast<std::size_t>(*count));
  for (std::size_t offset = reader.position(); list.size() < static_cast<std::size_t>(*count);
       offset += kDetectionRecordBytes)
    list.push_back(DecodeDetectionRecord(bytes.subspan(offset).first<kDetectionRecordBytes>()));
  return list;
}

DetectionList JoinDetections(std::span<const DetectionList> slices) {
  std::size_t total = 0;
  for (const DetectionList& slice : slices) total += slice.size();
  DetectionList joined;
  joined.reserve(total);
  for (const DetectionList& slice : slices) joined.insert(joined.end(), slice.begin(), slice.end());
  return joined;
}

void ClearDetectionList(DetectionList& list) {
  list.clear();
  list.shrink_to_fit();
}
