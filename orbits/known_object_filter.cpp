#include "orbits/known_object_filter.h"

#include <cstring>

#include "foundation/binary_io.h"
#include "foundation/obs_data_path.h"

namespace {

constexpr std::size_t kOldRecordBytes = 72;

bool Outside(double value, double from, double to) {
  return value < from || value > to;
}

bool PositionAngleOutside(const KnownObjectFilter& f, double pa) {
  if (f.positionAngleFrom <= f.positionAngleTo)
    return Outside(pa, f.positionAngleFrom, f.positionAngleTo);
  return pa > f.positionAngleTo && pa < f.positionAngleFrom;
}

}  // namespace

std::vector<unsigned char> EncodeKnownObjectFilterFile(const KnownObjectFilter& filter) {
  ByteWriter w;
  w.Int32(kKnownObjectFilterVersion);
  w.Bytes({reinterpret_cast<const unsigned char*>(&filter), sizeof filter});
  return w.Take();
}

bool DecodeKnownObjectFilterFile(std::span<const unsigned char> bytes, KnownObjectFilter& filter) {
  filter = KnownObjectFilter{};
  ByteReader r(bytes);
  const auto version = r.Int32();
  if (version == kKnownObjectFilterVersion && r.remaining() >= sizeof filter) {
    std::memcpy(static_cast<void*>(&filter), bytes.data() + 4, sizeof filter);
    return true;
  }
  if (version != kKnownObjectFilterOldVersion || r.remaining() < kOldRecordBytes) return false;
  // The older record lacks the comet byte; everything else stands where it stands now.
  std::memcpy(static_cast<void*>(&filter), bytes.data() + 4, kOldRecordBytes);
  filter.excludeComets = 0;
  return true;
}

bool LoadKnownObjectFilter(KnownObjectFilter& filter) {
  filter = KnownObjectFilter{};
  const std::string path = ResolveObsDataPath(kKnownObjectFilterFile);
  if (path.empty()) return false;
  const auto bytes = ReadFileHead(path, 4 + sizeof(KnownObjectFilter));
  return bytes && DecodeKnownObjectFilterFile(*bytes, filter);
}

bool SaveKnownObjectFilter(bool perObservatory, const KnownObjectFilter& filter) {
  const std::string path = GetObsDataPath(kKnownObjectFilterFile, perObservatory);
  return !path.empty() && WriteFileAtomic(path, EncodeKnownObjectFilterFile(filter));
}

bool IsFilteredOut(const KnownObjectFilter& f, const OrbitRecord& r) {
  if (f.excludeComets && r.elementType == kElementsComet) return false;
  return (f.magnitudeOn && Outside(r.computedMagnitude, f.magnitudeFrom, f.magnitudeTo)) ||
         (f.distanceOn && Outside(r.computedDistance, f.distanceFrom, f.distanceTo)) ||
         (f.speedOn && Outside(r.computedSpeed, f.speedFrom, f.speedTo)) ||
         (f.positionAngleOn && PositionAngleOutside(f, r.computedAngle));
}
