#include "reports/time_info_file.h"

#include "foundation/binary_io.h"
#include "foundation/paths.h"

namespace {

constexpr std::int32_t kOldestVersion = 0x1ffff;
constexpr std::uint64_t kLargestFileBytes = 4096;

// The bytes a version holds after its version word.
std::size_t BodyBytes(std::int32_t version) {
  std::size_t bytes = 4 + 1 + 8 + 4;
  if (version >= 0x20000) bytes += 3 * 8;
  if (version >= 0x20001) bytes += 4;
  if (version >= 0x20002) bytes += 1 + 8;
  if (version >= 0x20003) bytes += 1 + 8;
  if (version >= 0x20004) bytes += 4;
  if (version >= 0x20005) bytes += 4;
  if (version >= 0x20006) bytes += 3 * (1 + 8);
  return bytes;
}

// The caller checked that every field of the version is there.
void ReadFlag(ByteReader& in, bool& out) {
  out = *in.Byte() != 0;
}

void ReadFields(ByteReader& in, std::int32_t version, CameraTiming& t) {
  t.dateObsReference = *in.Int32();
  ReadFlag(in, t.enableDateObsOffset);
  t.dateObsOffset = *in.Double();
  t.timestampPrecision = *in.Int32();
  if (version == kOldestVersion) {
    t.cameraGain = 1.0;
    t.readoutNoise = 13.0;
    t.thermalNoise = 0.0;
    return;
  }
  t.cameraGain = *in.Double();
  t.readoutNoise = *in.Double();
  t.thermalNoise = *in.Double();
  if (version < 0x20001) return;
  t.positionPrecision = *in.Int32();
  if (version >= 0x20005) t.magnitudePrecision = *in.Int32();
  if (version < 0x20002) return;
  ReadFlag(in, t.includeRmsTime);
  t.rmsTime = *in.Double();
  if (version < 0x20003) return;
  ReadFlag(in, t.includeUncTime);
  t.uncTime = *in.Double();
  if (version < 0x20004) return;
  t.cameraType = *in.Int32();
  if (version < 0x20006) return;
  ReadFlag(in, t.applyQFactor);
  t.qFactor = *in.Double();
  ReadFlag(in, t.overrideBscale);
  t.bscale = *in.Double();
  ReadFlag(in, t.overrideBzero);
  t.bzero = *in.Double();
}

}  // namespace

std::string TimeInfoPath() {
  return DataFolderFile("/conf_time_info.dat");
}

bool LoadTimeInfo(CameraTiming& timing) {
  const std::string path = TimeInfoPath();
  if (path.empty()) return false;
  const auto bytes = ReadFileHead(path, kLargestFileBytes);
  return bytes && ParseTimeInfo(*bytes, timing);
}

bool ParseTimeInfo(std::span<const std::uint8_t> bytes, CameraTiming& timing) {
  ByteReader in(bytes);
  const std::optional<std::int32_t> version = in.Int32();
  if (!version || *version < kOldestVersion || *version > kTimeInfoVersion) return false;
  if (in.remaining() < BodyBytes(*version)) return false;
  ReadFields(in, *version, timing);
  return true;
}

std::vector<std::uint8_t> SerializeTimeInfo(const CameraTiming& t) {
  ByteWriter out;
  out.Int32(kTimeInfoVersion);
  out.Int32(t.dateObsReference);
  out.Byte(t.enableDateObsOffset ? 1 : 0);
  out.Double(t.dateObsOffset);
  out.Int32(t.timestampPrecision);
  out.Double(t.cameraGain);
  out.Double(t.readoutNoise);
  out.Double(t.thermalNoise);
  out.Int32(t.positionPrecision);
  out.Int32(t.magnitudePrecision);
  out.Byte(t.includeRmsTime ? 1 : 0);
  out.Double(t.rmsTime);
  out.Byte(t.includeUncTime ? 1 : 0);
  out.Double(t.uncTime);
  out.Int32(t.cameraType);
  out.Byte(t.applyQFactor ? 1 : 0);
  out.Double(t.qFactor);
  out.Byte(t.overrideBscale ? 1 : 0);
  out.Double(t.bscale);
  out.Byte(t.overrideBzero ? 1 : 0);
  out.Double(t.bzero);
  return out.Take();
}

bool SaveTimeInfo(const CameraTiming& timing) {
  const std::string path = TimeInfoPath();
  return !path.empty() && WriteFileAtomic(path, SerializeTimeInfo(timing));
}
