#include "imagemodel/track_record.h"

#include "foundation/record_fields.h"

TrackRecordBytes EncodeTrackRecord(const TrackRecord& r) {
  TrackRecordBytes b{};
  PutField(b, 8, r.knownObjectDistance);
  PutField(b, 16, r.reviewValue1);
  PutField(b, 24, r.reviewValue2);
  PutField(b, 32, r.knownObjectSpeed);
  PutField(b, 40, r.knownObjectPA);
  PutField(b, 48, r.knownObjectMag);
  PutField(b, 56, r.distance);
  PutField(b, 64, r.word64);
  PutField(b, 72, r.Spread);
  PutField(b, 80, r.Peak);
  PutField(b, 88, r.Quality);
  PutField(b, 96, r.refinedRateX);
  PutField(b, 104, r.refinedRateY);
  PutField(b, 112, r.refinedRateXEnd);
  PutField(b, 120, r.refinedRateYEnd);
  PutField(b, 128, r.RateX);
  PutField(b, 136, r.RateY);
  PutField(b, 144, r.RateXEnd);
  PutField(b, 152, r.RateYEnd);
  PutField(b, 160, r.speed);
  PutField(b, 168, r.positionAngle);
  PutField(b, 176, r.confidenceClass);
  PutField(b, 180, r.refinedX);
  PutField(b, 184, r.refinedY);
  PutField(b, 188, r.X);
  PutField(b, 192, r.Y);
  PutField(b, 196, r.refined);
  PutField(b, 204, r.trackNumber);
  PutField(b, 208, r.word208);
  PutField(b, 216, r.word216);
  return b;
}

TrackRecord DecodeTrackRecord(std::span<const unsigned char, kTrackRecordBytes> b) {
  TrackRecord r;
  r.knownObjectDistance = GetField<double>(b, 8);
  r.reviewValue1 = GetField<double>(b, 16);
  r.reviewValue2 = GetField<double>(b, 24);
  r.knownObjectSpeed = GetField<double>(b, 32);
  r.knownObjectPA = GetField<double>(b, 40);
  r.knownObjectMag = GetField<double>(b, 48);
  r.distance = GetField<double>(b, 56);
  r.word64 = GetField<std::uint64_t>(b, 64);
  r.Spread = GetField<double>(b, 72);
  r.Peak = GetField<double>(b, 80);
  r.Quality = GetField<double>(b, 88);
  r.refinedRateX = GetField<double>(b, 96);
  r.refinedRateY = GetField<double>(b, 104);
  r.refinedRateXEnd = GetField<double>(b, 112);
  r.refinedRateYEnd = GetField<double>(b, 120);
  r.RateX = GetField<double>(b, 128);
  r.RateY = GetField<double>(b, 136);
  r.RateXEnd = GetField<double>(b, 144);
  r.RateYEnd = GetField<double>(b, 152);
  r.speed = GetField<double>(b, 160);
  r.positionAngle = GetField<double>(b, 168);
  r.confidenceClass = GetField<std::int32_t>(b, 176);
  r.refinedX = GetField<std::int32_t>(b, 180);
  r.refinedY = GetField<std::int32_t>(b, 184);
  r.X = GetField<std::int32_t>(b, 188);
  r.Y = GetField<std::int32_t>(b, 192);
  r.refined = GetField<std::uint8_t>(b, 196);
  r.trackNumber = GetField<std::int32_t>(b, 204);
  r.word208 = GetField<std::uint64_t>(b, 208);
  r.word216 = GetField<std::uint64_t>(b, 216);
  return r;
}
