/*
 * Stores a colour calibration preset as a version word and a fixed 144-byte record, one file per
 * preset number. Encoder and decoder walk the same fields in sequence without named offsets, so
 * their order and padding must change together.
 */
#include "improc/color_calibration_settings.h"

#include <string>

#include "foundation/binary_io.h"
#include "foundation/paths.h"

namespace {

// Three flag bytes and five zeros; ten doubles and the tail follow: 8 + 80 + 56 = 144.
constexpr std::size_t kFlagBytes = 8;
constexpr std::size_t kTailBytes = 56;

std::string PresetPath(int preset) {
  return DataFolderFile("/settings_color_calibration" + std::to_string(preset) + ".dat");
}

}  // namespace

std::vector<unsigned char> EncodeColorCalibrationFile(const ColorCalibrationSettings& s) {
  ByteWriter w;
  w.Int32(kColorCalibrationVersion);
  w.Byte(s.topEndOn);
  w.Byte(s.multiplyOn);
  w.Byte(s.addOn);
  w.Zeros(kFlagBytes - 3);
  for (double v : s.multiply) w.Double(v);
  for (double v : s.add) w.Double(v);
  // The top-end weights are stored blue first, the threshold last.
  w.Double(s.topEnd[2]);
  w.Double(s.topEnd[1]);
  w.Double(s.topEnd[0]);
  w.Double(s.topEndThreshold);
  w.Zeros(kTailBytes);
  return w.Take();
}

std::optional<ColorCalibrationSettings> DecodeColorCalibrationFile(
    std::span<const unsigned char> bytes) {
  ByteReader r(bytes);
  // remaining() counts after the version word, and this one check is what allows the unchecked
  // dereferences below.
  if (r.Int32() != kColorCalibrationVersion || r.remaining() < kColorCalibrationRecordBytes)
    return std::nullopt;
  ColorCalibrationSettings s;
  s.topEndOn = *r.Byte() != 0;
  s.multiplyOn = *r.Byte() != 0;
  s.addOn = *r.Byte() != 0;
  // Steps over the padding so that the first double is read from offset 8.
  r.Skip(kFlagBytes - 3);
  for (double& v : s.multiply) v = *r.Double();
  for (double& v : s.add) v = *r.Double();
  s.topEnd[2] = *r.Double();
  s.topEnd[1] = *r.Double();
  s.topEnd[0] = *r.Double();
  s.topEndThreshold = *r.Double();
  return s;
}

bool LoadColorCalibrationPreset(ColorCalibrationSettings& settings, int preset) {
  settings = ColorCalibrationSettings{};
  // An absent file, a different version and a short record each return false with the defaults set
  // above.
  const auto bytes = ReadFileHead(PresetPath(preset), 4 + kColorCalibrationRecordBytes);
  if (!bytes) return false;
  const auto decoded = DecodeColorCalibrationFile(*bytes);
  if (!decoded) return false;
  settings = *decoded;
  return true;
}

bool SaveColorCalibrationPreset(const ColorCalibrationSettings& settings, int preset) {
  return WriteFileAtomic(PresetPath(preset), EncodeColorCalibrationFile(settings));
}
