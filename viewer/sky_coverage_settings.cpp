#include "viewer/sky_coverage_settings.h"

#include <string>

#include "foundation/binary_io.h"
#include "foundation/paths.h"

std::vector<unsigned char> EncodeSkyCoverageFile(const SkyCoverageSettings& s) {
  ByteWriter w;
  w.Int32(kSkyCoverageVersion);
  w.Byte(s.showEcliptic);
  w.Byte(s.showGalacticPlane);
  w.Bytes(s.reserved1);
  w.Int32(s.plotSize);
  w.Bytes(s.reserved2);
  return w.Take();
}

std::optional<SkyCoverageSettings> DecodeSkyCoverageFile(std::span<const unsigned char> bytes) {
  ByteReader r(bytes);
  if (r.Int32() != kSkyCoverageVersion || r.remaining() < sizeof(SkyCoverageSettings))
    return std::nullopt;
  SkyCoverageSettings s;
  s.showEcliptic = *r.Byte();
  s.showGalacticPlane = *r.Byte();
  r.Bytes(s.reserved1);
  s.plotSize = *r.Int32();
  if (!IsSkyCoveragePlotSize(s.plotSize)) s.plotSize = SkyCoverageSettings{}.plotSize;
  r.Bytes(s.reserved2);
  return s;
}

bool LoadSkyCoverageSettings(SkyCoverageSettings& settings) {
  settings = SkyCoverageSettings{};
  const auto bytes = ReadFileHead(DataFolderFile(kSkyCoverageFile),
                                  sizeof(std::int32_t) + sizeof(SkyCoverageSettings));
  if (!bytes) return false;
  const auto decoded = DecodeSkyCoverageFile(*bytes);
  if (!decoded) return false;
  settings = *decoded;
  return true;
}

bool SaveSkyCoverageSettings(const SkyCoverageSettings& settings) {
  const std::string path = DataFolderFile(kSkyCoverageFile);
  return !path.empty() && WriteFileAtomic(path, EncodeSkyCoverageFile(settings));
}

bool IsSkyCoveragePlotSize(std::int32_t size) {
  return size >= 1 && size <= 9 && size % 2 == 1;
}
