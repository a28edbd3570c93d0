#include "reports/obs_codes_path.h"

#include "foundation/binary_io.h"
#include "foundation/paths.h"

namespace {

constexpr std::int32_t kVersion = 0x1ffff;

std::string ConfPath() {
  return DataFolderFile("/" + std::string(kObsCodesConfName));
}

}  // namespace

std::optional<std::string> LoadObsCodesPath() {
  const std::string conf = ConfPath();
  if (conf.empty()) return std::nullopt;
  const auto bytes = ReadFileHead(conf, 4 + kObsCodesPathBytes);
  if (!bytes) return std::nullopt;
  ByteReader r(*bytes);
  std::string path;
  if (r.Int32() != kVersion || !ReadTextField(r, kObsCodesPathBytes, path)) return std::nullopt;
  return path;
}

bool SaveObsCodesPath(std::string_view path) {
  const std::string conf = ConfPath();
  if (conf.empty()) return false;
  ByteWriter w;
  w.Int32(kVersion);
  WriteTextField(w, path, kObsCodesPathBytes);
  return WriteFileAtomic(conf, w.bytes());
}

ObsCodeLookupResult LookupStoredObsCode(std::string_view code) {
  ObsCodeLookupResult result;
  const std::optional<std::string> path = LoadObsCodesPath();
  ObsCodeList list;
  if (!path || !ReadObsCodesFile(*path, list) || list.empty()) return result;
  const std::optional<ObsCodeEntry> entry = FindObsCode(list, code);
  result.status = entry ? ObsCodeLookup::kFound : ObsCodeLookup::kNotFound;
  if (entry) result.entry = *entry;
  return result;
}
