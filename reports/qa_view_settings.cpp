#include "reports/qa_view_settings.h"

#include "foundation/binary_io.h"
#include "foundation/checked_file_write.h"
#include "foundation/paths.h"

namespace {

constexpr std::int32_t kVersion = 0x1ffff;
constexpr std::size_t kStationBytes = 1024;

std::string SettingsPath() {
  return DataFolderFile("/qa_conf.dat");
}

}  // namespace

std::vector<unsigned char> EncodeQaViewSettings(const QaViewSettings& settings) {
  ByteWriter w;
  w.Int32(kVersion);
  w.Byte(settings.selfOnly ? 1 : 0);
  w.Byte(settings.stationOnly ? 1 : 0);
  WriteTextField(w, settings.station, kStationBytes);
  return w.Take();
}

std::optional<QaViewSettings> DecodeQaViewSettings(std::span<const unsigned char> bytes) {
  ByteReader r(bytes);
  if (r.Int32() != kVersion) return std::nullopt;
  const auto selfOnly = r.Byte();
  const auto stationOnly = r.Byte();
  QaViewSettings settings;
  if (!selfOnly || !stationOnly || !ReadTextField(r, kStationBytes, settings.station))
    return std::nullopt;
  settings.selfOnly = *selfOnly != 0;
  settings.stationOnly = *stationOnly != 0;
  return settings;
}

QaViewSettings LoadQaViewSettings() {
  const auto bytes = ReadWholeFile(SettingsPath(), 1 << 16);
  if (!bytes) return {};
  return DecodeQaViewSettings(*bytes).value_or(QaViewSettings{});
}

bool SaveQaViewSettings(const QaViewSettings& settings) {
  return !WriteWholeFile(SettingsPath(), EncodeQaViewSettings(settings), "");
}
