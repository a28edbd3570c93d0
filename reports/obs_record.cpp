#include "reports/obs_record.h"

#include <cstring>

#include "foundation/record_fields.h"

std::int16_t ObsCatalogCode(int catalogIndex) {
  if (catalogIndex < kCatalogCmc15 || catalogIndex > kCatalogAtlas) return kObsCodeNotSet;
  return static_cast<std::int16_t>(kFirstObsCatalogCode + catalogIndex);
}

ObsRecordBytes EncodeObsRecord(const ObsRecordFields& fields) {
  ObsRecordBytes bytes;
  std::memcpy(bytes.data(), &fields, kObsRecordBytes);
  PutField(bytes, offsetof(ObsRecordFields, compStarsWord), std::uint64_t{0});
  return bytes;
}

ObsRecordFields DecodeObsRecord(std::span<const unsigned char, kObsRecordBytes> bytes) {
  ObsRecordFields fields;
  std::memcpy(&fields, bytes.data(), kObsRecordBytes);
  fields.compStarsWord = 0;
  return fields;
}

void ObsRecord::SetCompStars(std::span<const CatalogStar* const> stars) {
  compStars.emplace();
  compStars->reserve(stars.size());
  for (const CatalogStar* star : stars) compStars->push_back(*star);
}
