#include "tracker/fast_track_record.h"

#include <bit>
#include <cstring>
#include <type_traits>

namespace {

template <typename T>
void Put(FastTrackBlock& block, std::size_t offset, const T& value) {
  static_assert(std::is_trivially_copyable_v<T>);
  // Little-endian host; the layout is the stored one.
  std::memcpy(block.data() + offset, &value, sizeof(T));
}

template <typename T>
void Get(const FastTrackBlock& block, std::size_t offset, T& value) {
  std::memcpy(&value, block.data() + offset, sizeof(T));
}

// Every stored field and its offset, for both directions.
template <typename Block, typename Record, typename Op>
void EachField(Block& block, Record& r, Op op) {
  op(block, 48, r.HitRA);
  op(block, 88, r.HitDec);
  op(block, 152, r.StreakLength);
  op(block, 160, r.VelX);
  op(block, 168, r.VelY);
  op(block, 176, r.MatchValue);
  op(block, 184, r.RateMin);
  op(block, 192, r.RateMax);
  op(block, 200, r.KnownDistance);
  op(block, 204, r.SatTimeOffset);
  op(block, 208, r.MaxShapeDistance);
  op(block, 212, r.BrightnessDiff);
  op(block, 216, r.MinLength);
  op(block, 220, r.MeanLength);
  op(block, 224, r.SatRate);
  op(block, 228, r.SatPA);
  op(block, 232, r.MaxRateDiff);
  op(block, 236, r.MaxPADiff);
  op(block, 240, r.Score);
  op(block, 244, r.Rate);
  op(block, 248, r.PA);
  op(block, 252, r.HitSky);
  op(block, 272, r.HitShapeDistance);
  op(block, 292, r.HitRateDiff);
  op(block, 312, r.HitLength);
  op(block, 332, r.HitEccentricity);
  op(block, 352, r.HitSignal);
  op(block, 372, r.Duplicate);
  op(block, 373, r.SelectionMark);
  op(block, 374, r.AddedByHand);
  op(block, 375, r.Accepted);
  op(block, 376, r.HitX);
  op(block, 396, r.HitY);
  op(block, 416, r.HitImage);
  op(block, 436, r.StepLength);
  op(block, 456, r.StepDirection);
  op(block, 476, r.Direction);
  op(block, 484, r.ConfidenceClass);
  op(block, 488, r.HitCount);
  op(block, 492, r.RowNumber);
  op(block, 496, r.StartX);
  op(block, 500, r.StartY);
}

static_assert(std::endian::native == std::endian::little);

}  // namespace

void FastTrackRecord::ClearSatResult() {
  SatName.reset();
  SatDesignation.reset();
  SatMatches.clear();
}

FastTrackBlock EncodeFastTrack(const FastTrackRecord& record) {
  FastTrackBlock block{};
  EachField(block, record, [](FastTrackBlock& b, std::size_t at, const auto& v) { Put(b, at, v); });
  return block;
}

FastTrackRecord DecodeFastTrack(const FastTrackBlock& block) {
  FastTrackRecord record;
  EachField(block, record, [](const FastTrackBlock& b, std::size_t at, auto& v) { Get(b, at, v); });
  return record;
}

void SortFastTracksByScore(FastTrackList& list) {
  list.sort([](const FastTrackRecord& a, const FastTrackRecord& b) { return a.Score > b.Score; });
}
