#include "tracker/eval_graph_settings.h"

#include "foundation/binary_io.h"
#include "foundation/paths.h"

namespace {
constexpr const char* kFileName = "/settings_eval_img_graph.dat";
constexpr std::size_t kPadAfterTransparent = 3;
constexpr std::size_t kReservedBytes = 56;
}  // namespace

std::optional<EvalGraphSettings> DecodeEvalGraphFile(std::span<const unsigned char> bytes) {
  ByteReader r(bytes);
  if (r.Int32() != kEvalGraphSettingsVersion) return std::nullopt;
  const auto region = r.Int32();
  const auto property = r.Int32();
  const auto symbol = r.Int32();
  const auto size = r.Int32();
  const auto transparent = r.Byte();
  if (!r.Skip(kPadAfterTransparent)) return std::nullopt;
  const auto scale = r.Int32();
  if (!region || !property || !symbol || !size || !transparent || !scale || !r.Skip(kReservedBytes))
    return std::nullopt;
  EvalGraphSettings s;
  s.region = *region;
  s.property = *property;
  s.plotSymbol = *symbol;
  s.plotSize = *size;
  s.transparent = *transparent;
  s.scale = *scale;
  return s;
}

std::vector<unsigned char> EncodeEvalGraphFile(const EvalGraphSettings& s) {
  ByteWriter w;
  w.Int32(kEvalGraphSettingsVersion);
  w.Int32(s.region);
  w.Int32(s.property);
  w.Int32(s.plotSymbol);
  w.Int32(s.plotSize);
  w.Byte(s.transparent);
  w.Zeros(kPadAfterTransparent);
  w.Int32(s.scale);
  w.Zeros(kReservedBytes);
  return w.Take();
}

bool LoadEvalGraphSettings(EvalGraphSettings& settings) {
  settings = EvalGraphSettings{};
  const auto bytes = ReadFileHead(DataFolderFile(kFileName), 4 + kEvalGraphSettingsBytes);
  if (!bytes) return false;
  const auto read = DecodeEvalGraphFile(*bytes);
  if (!read) return false;
  settings = *read;
  return true;
}

bool SaveEvalGraphSettings(const EvalGraphSettings& settings) {
  return WriteFileAtomic(DataFolderFile(kFileName), EncodeEvalGraphFile(settings));
}

EvalGraphSettings SanitizeEvalGraphSettings(EvalGraphSettings s) {
  const EvalGraphSettings d;
  auto keep = [](std::int32_t& v, std::int32_t count, std::int32_t fallback) {
    if (v < 0 || v >= count) v = fallback;
  };
  keep(s.region, 3, d.region);
  keep(s.property, 5, d.property);
  keep(s.plotSymbol, 3, d.plotSymbol);
  keep(s.plotSize, 3, d.plotSize);
  keep(s.scale, 4, d.scale);
  if (s.transparent > 1) s.transparent = d.transparent;
  return s;
}
