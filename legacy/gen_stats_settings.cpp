/*
 * Keeps two paths in one fixed 8192-byte file, the list path in the first 4096 bytes and the
 * folder in the second, so loading and saving must agree on that order and size.
 */
#include "legacy/gen_stats_settings.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/binary_io.h"
#include "foundation/checked_file_write.h"

namespace {

constexpr std::size_t kPathBytes = 4096;
constexpr const char* kFile = "/conf_stats_gen.dat";

// A slot without a zero byte is taken whole, so the search stays inside its own 4096 bytes.
std::string FieldText(const unsigned char* field) {
  const auto* end = static_cast<const unsigned char*>(std::memchr(field, 0, kPathBytes));
  return {reinterpret_cast<const char*>(field),
          end ? static_cast<std::size_t>(end - field) : kPathBytes};
}

}  // namespace

GenStatsSettings LoadGenStatsSettings(const std::string& dataFolder) {
  const auto bytes = ReadFileHead(dataFolder + kFile, 2 * kPathBytes);
  if (!bytes || bytes->size() < 2 * kPathBytes) return {};
  return {FieldText(bytes->data()), FieldText(bytes->data() + kPathBytes)};
}

bool SaveGenStatsSettings(const std::string& dataFolder, const GenStatsSettings& settings) {
  std::vector<unsigned char> bytes(2 * kPathBytes, 0);
  const std::string* fields[] = {&settings.listPath, &settings.folder};
  // Copying at most 4095 bytes leaves a closing zero in each slot; a longer path is cut.
  for (std::size_t i = 0; i < 2; ++i)
    std::copy_n(fields[i]->begin(), std::min(fields[i]->size(), kPathBytes - 1),
                bytes.begin() + static_cast<std::ptrdiff_t>(i * kPathBytes));
  return !WriteWholeFile(dataFolder + kFile, bytes, "Unable to write conf_stats_gen.dat");
}
