/*
 * Stores the comet photometry settings as a fixed binary record in the data folder. The record
 * carries no field tags: encoding and decoding rely on the same order and widths, so a change on
 * one side needs the same change on the other. The leading version number selects the layout, and
 * a file that fits neither known layout gives default settings.
 */
#include "photometry/comet_settings.h"

#include "foundation/binary_io.h"
#include "foundation/paths.h"

namespace {

constexpr std::size_t kTextBytes = 256;
constexpr std::size_t kOldRecordBytes = 408;

// Eight doubles, seven 32-bit integers and two bytes, 94 bytes in all. Both record versions are
// read through ReadNumbers, so reordering here would break old files as well.
void WriteNumbers(ByteWriter& w, const CometPhotometrySettings& s) {
  w.Double(s.earthDistance);
  w.Double(s.sunDistance);
  w.Double(s.sunMagnitude);
  w.Double(s.ignoreRadius);
  w.Double(s.removalCoefficient);
  w.Double(s.rings.inner);
  w.Double(s.rings.middle);
  w.Double(s.rings.sky);
  w.Int32(s.coefficientChoice);
  w.Int32(s.extinctionMode);
  w.Int32(s.rings.radiusFormat);
  w.Int32(s.rings.ringUnits);
  w.Int32(s.rings.scaleFactorIndex);
  w.Int32(s.skyMode);
  w.Int32(s.starRemovalMode);
  w.Byte(s.displayRings ? 1 : 0);
  w.Byte(s.displayText ? 1 : 0);
}

void ReadNumbers(ByteReader& r, CometPhotometrySettings& s) {
  s.earthDistance = r.Double().value_or(0);
  s.sunDistance = r.Double().value_or(0);
  s.sunMagnitude = r.Double().value_or(0);
  s.ignoreRadius = r.Double().value_or(0);
  s.removalCoefficient = r.Double().value_or(0);
  s.rings.inner = r.Double().value_or(0);
  s.rings.middle = r.Double().value_or(0);
  s.rings.sky = r.Double().value_or(0);
  s.coefficientChoice = r.Int32().value_or(0);
  s.extinctionMode = r.Int32().value_or(0);
  s.rings.radiusFormat = r.Int32().value_or(0);
  s.rings.ringUnits = r.Int32().value_or(0);
  s.rings.scaleFactorIndex = r.Int32().value_or(0);
  s.skyMode = r.Int32().value_or(0);
  s.starRemovalMode = r.Int32().value_or(0);
  s.displayRings = r.Byte().value_or(0) != 0;
  s.displayText = r.Byte().value_or(0) != 0;
}

std::string Path() {
  return DataFolderFile("/settings_comet_photometry.dat");
}

}  // namespace

std::vector<unsigned char> EncodeCometSettings(const CometPhotometrySettings& s) {
  ByteWriter w;
  w.Int32(kCometSettingsVersion);
  WriteTextField(w, s.designation, kTextBytes);
  WriteTextField(w, s.cometName, kTextBytes);
  WriteNumbers(w, s);
  // Filler that the decoder skips by the same count to reach lockAspect; the 23 bytes after that
  // flag are not read back.
  w.Zeros(34);
  w.Byte(s.lockAspect ? 1 : 0);
  w.Zeros(23);
  return w.Take();
}

CometPhotometrySettings DecodeCometSettings(std::span<const unsigned char> file) {
  CometPhotometrySettings s;
  ByteReader r(file);
  const auto version = r.Int32();
  // An empty file yields no version and matches neither branch. The size is checked before
  // reading, so a cut-off record is refused whole instead of being filled up with zeros.
  if (version == kCometSettingsVersion && file.size() >= 4 + kCometSettingsBytes) {
    ReadTextField(r, kTextBytes, s.designation);
    ReadTextField(r, kTextBytes, s.cometName);
    ReadNumbers(r, s);
    r.Skip(34);
    s.lockAspect = r.Byte().value_or(0) != 0;
  } else if (version == kCometSettingsOldVersion && file.size() >= 4 + kOldRecordBytes) {
    // The older layout has one text field before the numbers. It is skipped, so designation and
    // comet name keep their defaults.
    CometPhotometrySettings old;
    r.Skip(kTextBytes);
    ReadNumbers(r, old);
    old.lockAspect = false;
    s = old;
  }
  return s;
}

CometPhotometrySettings LoadCometSettings() {
  const auto bytes = ReadWholeFile(Path(), 1 << 20);
  return bytes ? DecodeCometSettings(*bytes) : CometPhotometrySettings{};
}

bool SaveCometSettings(const CometPhotometrySettings& settings) {
  return WriteFileAtomic(Path(), EncodeCometSettings(settings));
}
