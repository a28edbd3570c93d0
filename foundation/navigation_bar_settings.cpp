#include "foundation/navigation_bar_settings.h"

#include "foundation/binary_io.h"
#include "foundation/paths.h"

namespace {

constexpr const char* kFileName = "/conf_select_window.dat";

}  // namespace

std::optional<NavigationBarSettings> DecodeNavigationBarFile(std::span<const unsigned char> bytes) {
  ByteReader reader(bytes);
  if (reader.Int32() != kNavigationBarVersion || reader.remaining() < kNavigationBarRecordSize) {
    return std::nullopt;
  }
  NavigationBarSettings settings;
  settings.visible = *reader.Byte() != 0;
  reader.Skip(3);
  settings.barSize = *reader.Int32();
  return settings;
}

std::vector<unsigned char> EncodeNavigationBarFile(const NavigationBarSettings& settings) {
  ByteWriter writer;
  writer.Int32(kNavigationBarVersion);
  writer.Byte(settings.visible ? 1 : 0);
  writer.Zeros(3);
  writer.Int32(settings.barSize);
  return writer.Take();
}

NavigationBarSettings LoadNavigationBarSettings() {
  auto bytes = ReadFileHead(DataFolderFile(kFileName), 4 + kNavigationBarRecordSize);
  if (!bytes) return {};
  return DecodeNavigationBarFile(*bytes).value_or(NavigationBarSettings{});
}

bool SaveNavigationBarSettings(const NavigationBarSettings& settings) {
  return WriteFileAtomic(DataFolderFile(kFileName), EncodeNavigationBarFile(settings));
}
