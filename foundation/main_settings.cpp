#include "foundation/main_settings.h"

#include <algorithm>

#include "foundation/binary_io.h"

namespace {

void DecodeFields(ByteReader& r, MainSettings& s) {
  s.openClDeviceIndex = *r.Int32();
  r.Bytes(s.reserved4);
  s.detectionThreshold = *r.Double();
  for (std::int32_t* field : {&s.highAverage, &s.mediumAverage, &s.lowAverage, &s.highPeak,
                              &s.mediumPeak, &s.lowPeak, &s.alignmentRadius}) {
    *field = *r.Int32();
  }
  s.fuzzyMatchAlignment = *r.Byte() != 0;
  s.staticRemovalLowThreshold = *r.Byte() != 0;
  s.staticRemovalFuzzyMatch = *r.Byte() != 0;
  r.Bytes(s.reserved47);
  s.keptValue48 = *r.Int32();
  r.Bytes(s.reserved52);
  s.minFirstDelta = *r.Double();
  s.maxFirstDelta = *r.Double();
  s.maxDivergence = *r.Double();
  s.skipImageAlignment = *r.Byte() != 0;
  s.skipDebugImages = *r.Byte() != 0;
  s.useCpuEvenWithOpenCl = *r.Byte() != 0;
  r.Bytes(s.reserved83);
}

}  // namespace

std::vector<unsigned char> EncodeMainSettings(const MainSettings& s) {
  ByteWriter w;
  w.Int32(s.openClDeviceIndex);
  w.Bytes(s.reserved4);
  w.Double(s.detectionThreshold);
  for (std::int32_t field : {s.highAverage, s.mediumAverage, s.lowAverage, s.highPeak, s.mediumPeak,
                             s.lowPeak, s.alignmentRadius}) {
    w.Int32(field);
  }
  w.Byte(s.fuzzyMatchAlignment);
  w.Byte(s.staticRemovalLowThreshold);
  w.Byte(s.staticRemovalFuzzyMatch);
  w.Bytes(s.reserved47);
  w.Int32(s.keptValue48);
  w.Bytes(s.reserved52);
  w.Double(s.minFirstDelta);
  w.Double(s.maxFirstDelta);
  w.Double(s.maxDivergence);
  w.Byte(s.skipImageAlignment);
  w.Byte(s.skipDebugImages);
  w.Byte(s.useCpuEvenWithOpenCl);
  w.Bytes(s.reserved83);
  return w.Take();
}

MainSettings DecodeMainSettings(std::span<const unsigned char> bytes) {
  // The file's bytes laid over the encoded defaults, so a short file keeps the defaults after
  // its end.
  std::vector<unsigned char> full = EncodeMainSettings(MainSettings{});
  std::copy_n(bytes.begin(), std::min(bytes.size(), full.size()), full.begin());
  ByteReader reader(full);
  MainSettings settings;
  DecodeFields(reader, settings);
  return settings;
}

MainSettings LoadMainSettings(std::string_view path) {
  auto bytes = ReadFileHead(path, kMainSettingsSize);
  return bytes ? DecodeMainSettings(*bytes) : MainSettings{};
}

bool SaveMainSettings(const MainSettings& settings, std::string_view path) {
  return WriteFileAtomic(path, EncodeMainSettings(settings));
}
