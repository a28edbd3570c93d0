/*
 * Translates calibration settings between a struct and fixed-offset binary records, and picks
 * where they are loaded from and saved to. Loading resolves the path, reads the file and lets the
 * version word select a layout reader; when the file does not exist, two legacy files are merged
 * over the defaults instead. Offsets count from the byte after the version word, so a new field
 * has to be placed in both the encoder and the matching reader.
 */
#include "improc/calibration_settings.h"

#include "foundation/binary_io.h"
#include "foundation/paths.h"

namespace {

constexpr std::int32_t kVersionWithoutRowsAndInvert = 0x20001;
constexpr std::int32_t kVersionOldest = 0x1ffff;
constexpr std::size_t kBytesWithoutRowsAndInvert = 12336;
constexpr std::size_t kBytesOldest = 12368;
constexpr std::int32_t kLegacyMainVersion = 0x20000;
constexpr std::size_t kLegacyMainBytes = 8208;
constexpr std::int32_t kLegacyMain2Version = 0x20001;
constexpr std::size_t kLegacyMain2Bytes = 96;
// The largest record plus its version word, so this one limit also covers the shorter layouts and
// both legacy files.
constexpr std::size_t kMaxRead = 4 + kCalibrationSettingsBytes;

// Field readers at fixed offsets of a record of known size.
class RecordView {
 public:
  explicit RecordView(std::span<const unsigned char> record) : record_(record) {}
  // The optional is dereferenced unchecked, so at + 4 must lie within the record; the length tests
  // made before a layout is read guarantee that.
  std::int32_t Int32(std::size_t at) const { return *Reader(at).Int32(); }
  double Double(std::size_t at) const { return *Reader(at).Double(); }
  bool Flag(std::size_t at) const { return record_[at] != 0; }
  std::string Text(std::size_t at) const {
    ByteReader r = Reader(at);
    std::string out;
    ReadTextField(r, kCalibrationPathFieldBytes, out);
    return out;
  }

 private:
  ByteReader Reader(std::size_t at) const { return ByteReader(record_.subspan(at)); }
  std::span<const unsigned char> record_;
};

// Shared start of the layouts: a 4-byte mode and a 4096-byte path, twice, so the second mode sits
// at 4 + 4096 = 4100 and the pair ends at 8200.
void ReadMasters(const RecordView& v, CalibrationSettings& s) {
  s.biasMode = v.Int32(0);
  s.biasPath = v.Text(4);
  s.darkMode = v.Int32(4100);
  s.darkPath = v.Text(4104);
}

// The layout of 0x20001 and 0x20003 up to offset 12336.
void ReadCommonLayout(const RecordView& v, CalibrationSettings& s) {
  ReadMasters(v, s);
  s.subtractBiasFromDark = v.Flag(8200);
  s.scaleDark = v.Flag(8201);
  s.flatMode = v.Int32(8204);
  s.flatPath = v.Text(8208);
  s.calibrateFlat = v.Flag(12304);
  s.pseudoFlat = v.Flag(12305);
  s.normalise = v.Flag(12306);
  s.fixHotPixels = v.Flag(12307);
  s.applyScaling = v.Flag(12308);
  s.scalingFactor = v.Double(12312);
  s.addPedestal = v.Flag(12320);
  s.pedestal = v.Double(12328);
}

// Has no flags between the dark path and the flat mode, so the flat path starts 4 bytes earlier,
// at 8204. Fields it lacks, such as the pedestal, keep the caller's defaults.
void ReadOldestLayout(const RecordView& v, CalibrationSettings& s) {
  ReadMasters(v, s);
  s.flatMode = v.Int32(8200);
  s.flatPath = v.Text(8204);
  s.pseudoFlat = v.Flag(12300);
  s.normalise = v.Flag(12301);
  s.fixHotPixels = v.Flag(12302);
  s.scaleDark = v.Flag(12303);
  s.applyScaling = v.Flag(12304);
  s.scalingFactor = v.Int32(12308);
}

std::optional<std::vector<unsigned char>> ReadFile(const std::string& path) {
  if (path.empty()) return std::nullopt;
  return ReadFileHead(path, kMaxRead);
}

// The two files of the oldest version; each one only with its own version word.
void MigrateLegacyFiles(CalibrationSettings& s) {
  if (auto bytes = ReadFile(DataFolderFile("/conf_calibration_main.dat"))) {
    ByteReader r(*bytes);
    if (r.Int32() == kLegacyMainVersion && r.remaining() >= kLegacyMainBytes) {
      const RecordView v(std::span<const unsigned char>(*bytes).subspan(4));
      s.darkMode = v.Int32(0);
      s.darkPath = v.Text(4);
      const std::int32_t flatMode = v.Int32(4100);
      // Modes 2 and 3 carry the pseudo flat in the mode itself: 2 splits into mode 0 plus the
      // flag, 3 into mode 1 plus the flag, and other values pass through.
      s.flatMode = flatMode == 2 ? 0 : flatMode == 3 ? 1 : flatMode;
      s.pseudoFlat = flatMode == 2 || flatMode == 3;
      s.flatPath = v.Text(4104);
      s.normalise = v.Flag(8200);
      s.fixHotPixels = v.Flag(8201);
      s.scalingFactor = v.Int32(8204);
    }
  }
  if (auto bytes = ReadFile(DataFolderFile("/conf_calibration_main2.dat"))) {
    ByteReader r(*bytes);
    if (r.Int32() == kLegacyMain2Version && r.remaining() >= kLegacyMain2Bytes) {
      const RecordView v(std::span<const unsigned char>(*bytes).subspan(4));
      s.applyScaling = v.Flag(32);
      // The stored byte has the opposite sense, so 0 turns dark scaling on. Without this file,
      // scaleDark keeps its default of false.
      s.scaleDark = !v.Flag(88);
    }
  }
}

}  // namespace

std::vector<unsigned char> EncodeCalibrationSettingsFile(const CalibrationSettings& s) {
  ByteWriter w;
  w.Int32(kCalibrationSettingsVersion);
  w.Int32(s.biasMode);
  WriteTextField(w, s.biasPath, kCalibrationPathFieldBytes);
  w.Int32(s.darkMode);
  WriteTextField(w, s.darkPath, kCalibrationPathFieldBytes);
  w.Byte(s.subtractBiasFromDark);
  w.Byte(s.scaleDark);
  // Padding puts flatMode at 8204; the readers use absolute offsets, so dropping a gap would shift
  // the fields after it.
  w.Zeros(2);
  w.Int32(s.flatMode);
  WriteTextField(w, s.flatPath, kCalibrationPathFieldBytes);
  for (bool flag : {s.calibrateFlat, s.pseudoFlat, s.normalise, s.fixHotPixels, s.applyScaling})
    w.Byte(flag);
  w.Zeros(3);
  w.Double(s.scalingFactor);
  w.Byte(s.addPedestal);
  w.Zeros(7);
  w.Double(s.pedestal);
  w.Byte(s.fixRowsColumns);
  // 12337 + 39 = 12376, the offset of invertPixels; the 23 zeros after it fill the record to
  // 12400.
  w.Zeros(39);
  w.Byte(s.invertPixels);
  w.Zeros(23);
  return w.Take();
}

std::optional<CalibrationSettings> DecodeCalibrationSettingsFile(
    std::span<const unsigned char> bytes) {
  ByteReader r(bytes);
  const std::optional<std::int32_t> version = r.Int32();
  if (!version) return std::nullopt;
  const std::span<const unsigned char> record = bytes.subspan(4);
  const RecordView v(record);
  CalibrationSettings s;
  if (*version == kCalibrationSettingsVersion && record.size() >= kCalibrationSettingsBytes) {
    ReadCommonLayout(v, s);
    s.fixRowsColumns = v.Flag(12336);
    s.invertPixels = v.Flag(12376);
  } else if (*version == kVersionWithoutRowsAndInvert &&
             record.size() >= kBytesWithoutRowsAndInvert) {
    ReadCommonLayout(v, s);
  } else if (*version == kVersionOldest && record.size() >= kBytesOldest) {
    ReadOldestLayout(v, s);
  } else {
    return std::nullopt;
  }
  return s;
}

bool LoadCalibrationSettings(CalibrationSettings& settings) {
  // Reset first, so a false return leaves defaults rather than the caller's previous values.
  settings = CalibrationSettings{};
  const std::string path = ResolveObsDataPath(kCalibrationSettingsFile);
  if (path.empty()) return false;
  // Existence is tested apart from reading, so an unreadable current file does not bring the
  // legacy values back.
  if (!FileExists(path)) {
    MigrateLegacyFiles(settings);
    return true;
  }
  const auto bytes = ReadFile(path);
  if (!bytes) return true;  // unreadable: the defaults, as for a missing file
  const auto decoded = DecodeCalibrationSettingsFile(*bytes);
  if (!decoded) return false;
  settings = *decoded;
  return true;
}

bool SaveCalibrationSettings(bool perObservatory, const CalibrationSettings& settings) {
  const std::string path = GetObsDataPath(kCalibrationSettingsFile, perObservatory);
  return !path.empty() && WriteFileAtomic(path, EncodeCalibrationSettingsFile(settings));
}
