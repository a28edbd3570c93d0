#include "review/dataset_ephemeris_file.h"

#include "foundation/binary_io.h"
#include "foundation/paths.h"
#include "imagemodel/image_set_port.h"

namespace review {

namespace {

constexpr std::uint64_t kMaxFileBytes = 1ull << 30;
constexpr std::size_t kPaddingBytes =
    kDatasetEphemerisRecordBytes - kEphSlotCount * sizeof(double) - sizeof(std::int32_t);

}  // namespace

std::vector<unsigned char> EncodeDatasetEphemerides(std::span<const EphemerisPoint> points) {
  ByteWriter w;
  w.Int32(kDatasetEphemerisTag);
  w.Int32(static_cast<std::int32_t>(points.size()));
  for (const EphemerisPoint& point : points) {
    for (double value : point.values) w.Double(value);
    w.Int32(point.inField);
    w.Zeros(kPaddingBytes);
  }
  return w.Take();
}

std::optional<EphemerisList> DecodeDatasetEphemerides(std::span<const unsigned char> bytes) {
  ByteReader r(bytes);
  const auto tag = r.Int32();
  const auto count = r.Int32();
  if (!tag || *tag != kDatasetEphemerisTag || !count || *count < 0) return std::nullopt;
  const std::uint64_t needed = std::uint64_t(*count) * kDatasetEphemerisRecordBytes;
  if (needed > r.remaining()) return std::nullopt;
  EphemerisList points(static_cast<std::size_t>(*count));
  for (EphemerisPoint& point : points) {
    for (double& value : point.values) value = *r.Double();
    point.inField = *r.Int32();
    r.Skip(kPaddingBytes);
  }
  return points;
}

bool WriteDatasetEphemerisFile(std::string_view path, std::span<const EphemerisPoint> points) {
  return WriteFileAtomic(path, EncodeDatasetEphemerides(points));
}

std::optional<EphemerisList> ReadDatasetEphemerisFile(std::string_view path) {
  const auto bytes = ReadWholeFile(path, kMaxFileBytes);
  if (!bytes) return std::nullopt;
  return DecodeDatasetEphemerides(*bytes);
}

void RestoreDatasetEphemerides(ImageSetPort& set, std::string_view trackFilePath) {
  const std::string path = GetDirectoryPart(trackFilePath) + "/" + kDatasetEphemerisFileName;
  if (std::optional<EphemerisList> points = ReadDatasetEphemerisFile(path))
    set.RestoreEphemerisPoints(std::move(*points));
}

}  // namespace review
