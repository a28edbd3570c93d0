/*
 * Turns a list of names into a small binary file in the data folder and back. Loading passes a
 * size-limited read to the decoder, saving passes the encoder's bytes to an atomic write, and
 * PutFirst changes the list in memory only, so a caller has to save afterwards.
 */
#include "comets/comet_lookup_history.h"

#include <algorithm>

#include "foundation/binary_io.h"
#include "foundation/paths.h"

namespace {

// Two int32 of header (8 bytes) plus 4096 records of 1024 + 4 bytes.
constexpr std::uint64_t kMostFileBytes = 8 + 1028 * 4096;

std::string HistoryFile() {
  return DataFolderFile("/conf_comet_lookup.dat");
}

}  // namespace

std::vector<unsigned char> EncodeCometLookupHistory(std::span<const std::string> names) {
  ByteWriter w;
  w.Int32(kCometLookupVersion);
  w.Int32(static_cast<std::int32_t>(names.size()));
  for (const std::string& name : names) {
    WriteTextField(w, name, kCometLookupNameBytes);
    w.Int32(0);
  }
  return w.Take();
}

std::vector<std::string> DecodeCometLookupHistory(std::span<const unsigned char> bytes) {
  ByteReader r(bytes);
  std::vector<std::string> names;
  if (r.Int32() != kCometLookupVersion) return names;
  const std::optional<std::int32_t> count = r.Int32();
  for (std::int32_t i = 0; count && i < *count; ++i) {
    std::string name;
    // A record cut short ends the loop; the whole records before it are kept.
    if (!ReadTextField(r, kCometLookupNameBytes, name) || !r.Int32()) break;
    names.push_back(std::move(name));
  }
  return names;
}

std::vector<std::string> LoadCometLookupHistory() {
  const auto bytes = ReadWholeFile(HistoryFile(), kMostFileBytes);
  return bytes ? DecodeCometLookupHistory(*bytes) : std::vector<std::string>{};
}

void SaveCometLookupHistory(std::span<const std::string> names) {
  WriteFileAtomic(HistoryFile(), EncodeCometLookupHistory(names));  // skipped when it fails
}

void PutFirst(std::vector<std::string>& names, const std::string& name) {
  // Erasing first keeps the name single: {a, b, c} with c becomes {c, a, b}.
  std::erase(names, name);
  names.insert(names.begin(), name);
  if (names.size() > kCometLookupMostNames) names.resize(kCometLookupMostNames);
}
