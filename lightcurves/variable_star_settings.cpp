/*
 * Converts the two settings records to and from fixed-size byte layouts and keeps them as files in
 * the data folder. A load checks size and version before it reads any field and otherwise gives
 * the defaults, so callers get usable settings without handling errors. A save reports failure
 * through its result. The server index is loaded as stored, whatever its value, which is why the
 * two lookups at the end check its range.
 */
#include "lightcurves/variable_star_settings.h"

#include "astrometry/vizier_query.h"
#include "foundation/binary_io.h"
#include "foundation/paths.h"

namespace {

constexpr char kSourceFile[] = "/settings_variable_stars2.dat";
constexpr char kWindowFile[] = "/settings_variable_stars.dat";
constexpr std::size_t kPathBytes = 4096;

// No value means there is no data folder or the read failed. The length is checked by the callers.
std::optional<std::vector<unsigned char>> ReadHead(const char* name, std::size_t bytes) {
  const std::string path = DataFolderFile(name);
  if (path.empty()) return std::nullopt;
  return ReadFileHead(path, bytes);
}

bool WriteData(const char* name, std::span<const unsigned char> bytes) {
  const std::string path = DataFolderFile(name);
  return !path.empty() && WriteFileAtomic(path, bytes);
}

}  // namespace

std::vector<unsigned char> EncodeVariableStarSourceSettings(const VariableStarSourceSettings& s) {
  ByteWriter w;
  w.Int32(kVariableStarSourceVersion);
  WriteTextField(w, s.gaiaPath, kPathBytes);
  w.Double(s.maxMagnitude);
  w.Byte(s.vsxEnabled);
  w.Byte(s.gaiaEnabled);
  w.Byte(s.limitByMagnitude);
  // Pads the record to its fixed size: 4096 + 8 + 3 + 5 = 4112 bytes after the version word.
  w.Zeros(5);
  return w.Take();
}

std::optional<VariableStarSourceSettings> DecodeVariableStarSourceSettings(
    std::span<const unsigned char> bytes) {
  // Only a short input is refused here; bytes after the record are ignored.
  if (bytes.size() < 4 + kVariableStarSourceBytes) return std::nullopt;
  ByteReader r(bytes);
  if (r.Int32() != kVariableStarSourceVersion) return std::nullopt;
  VariableStarSourceSettings s;
  if (!ReadTextField(r, kPathBytes, s.gaiaPath)) return std::nullopt;
  s.maxMagnitude = r.Double().value_or(s.maxMagnitude);
  s.vsxEnabled = r.Byte().value_or(0);
  s.gaiaEnabled = r.Byte().value_or(0);
  s.limitByMagnitude = r.Byte().value_or(0);
  return s;
}

VariableStarSourceSettings LoadVariableStarSourceSettings() {
  const auto head = ReadHead(kSourceFile, 4 + kVariableStarSourceBytes);
  const auto decoded = head ? DecodeVariableStarSourceSettings(*head) : std::nullopt;
  return decoded.value_or(VariableStarSourceSettings{});
}

bool SaveVariableStarSourceSettings(const VariableStarSourceSettings& s) {
  return WriteData(kSourceFile, EncodeVariableStarSourceSettings(s));
}

VariableStarWindowSettings LoadVariableStarWindowSettings() {
  VariableStarWindowSettings s;
  const auto head = ReadHead(kWindowFile, 4 + kVariableStarWindowBytes);
  if (!head || head->size() < 4 + kVariableStarWindowBytes) return s;
  ByteReader r(*head);
  if (r.Int32() != kVariableStarWindowVersion) return s;
  s.showInViewer = r.Byte().value_or(1);
  // Steps over the padding that the save writes after the flag, which puts the index at byte 8 of
  // the file.
  r.Skip(3);
  s.serverIndex = r.Int32().value_or(0);
  return s;
}

bool SaveVariableStarWindowSettings(const VariableStarWindowSettings& s) {
  ByteWriter w;
  w.Int32(kVariableStarWindowVersion);
  w.Byte(s.showInViewer);
  w.Zeros(3);
  w.Int32(s.serverIndex);
  // Fills the record up to 64 bytes: 1 + 3 + 4 + 56. A shorter file would be refused by the load.
  w.Zeros(56);
  return WriteData(kWindowFile, w.bytes());
}

std::string VariableStarServerAddress(std::int32_t index) {
  if (index < 0 || index >= kVizierServerCount) return {};
  return GetVizierServerAddress(index);
}

std::string VariableStarServerName(std::int32_t index) {
  if (index < 0 || index >= kVizierServerCount) return {};
  return GetVizierServerName(index);
}
