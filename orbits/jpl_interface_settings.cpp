#include "orbits/jpl_interface_settings.h"

#include <vector>

#include "foundation/binary_io.h"
#include "foundation/paths.h"

namespace {

constexpr const char* kSettingsFile = "/settings_jpl_interface.dat";

}  // namespace

bool LoadJplInterfaceSettings(JplInterfaceSettings& settings) {
  settings = {};
  const auto bytes = ReadFileHead(DataFolderFile(kSettingsFile), 4 + kJplInterfaceSettingsSize);
  if (!bytes || bytes->size() < 4 + kJplInterfaceSettingsSize) return false;
  ByteReader r(*bytes);
  if (r.Int32() != kJplInterfaceSettingsVersion) return false;
  settings.lookupType = r.Int32().value_or(kLookupDesignation);
  return true;
}

bool SaveJplInterfaceSettings(const JplInterfaceSettings& settings) {
  ByteWriter w;
  w.Int32(kJplInterfaceSettingsVersion);
  w.Int32(settings.lookupType);
  w.Bytes(std::vector<unsigned char>(kJplInterfaceSettingsSize - 4, 0));
  return WriteFileAtomic(DataFolderFile(kSettingsFile), w.bytes());
}

std::string JplRecentTargetsFile() {
  return DataFolderFile("/settings_jpl_interface_list_ids.dat");
}

std::string JplRequestFile() {
  return DataFolderFile("/upload_jpl_horizons.txt");
}

std::string JplResponseFile() {
  return DataFolderFile("/response_jpl_horizons.txt");
}
