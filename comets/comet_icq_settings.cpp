/*
 * Turns the ICQ choices into a fixed 228-byte file and back. Saving writes the encoded record to
 * the path picked by the caller's flag; loading resets to the defaults, lets the path lookup
 * choose the file and decodes it. Encoder and decoder walk the same fields in the same order, so a
 * change to one must be made in the other.
 */
#include "comets/comet_icq_settings.h"

#include "foundation/binary_io.h"
#include "foundation/paths.h"

namespace {

constexpr std::size_t kCodeBytes = 32;

std::string Code(std::string_view text) {
  return std::string(text.substr(0, kIcqCodeChars));
}

}  // namespace

std::vector<unsigned char> EncodeCometIcqSettings(const CometIcqSettings& s) {
  ByteWriter w;
  w.Int32(kCometIcqSettingsVersion);
  for (const std::string* code :
       {&s.observerCode, &s.method, &s.telescopeCode, &s.cameraCode, &s.chipCode})
    WriteTextField(w, Code(*code), kCodeBytes);
  w.Byte(s.includeLocation ? 1 : 0);
  w.Byte(s.includeAltitude ? 1 : 0);
  // Zeros at offsets 162 to 199 of the record keep autoMethod at 200.
  w.Zeros(38);
  w.Byte(s.autoMethod ? 1 : 0);
  w.Byte(s.includeMagError ? 1 : 0);
  w.Byte(s.includeFlux ? 1 : 0);
  w.Zeros(1);
  w.Int32(s.calibrationChoice);
  w.Zeros(16);
  return w.Take();
}

bool DecodeCometIcqSettings(std::span<const unsigned char> file, CometIcqSettings& s) {
  ByteReader r(file);
  if (file.size() < 4 + kCometIcqRecordBytes || r.Int32() != kCometIcqSettingsVersion) return false;
  // Fields go into a fresh object, so s changes only once the whole record is read.
  CometIcqSettings read;
  for (std::string* code :
       {&read.observerCode, &read.method, &read.telescopeCode, &read.cameraCode, &read.chipCode}) {
    ReadTextField(r, kCodeBytes, *code);
    *code = Code(*code);
  }
  read.includeLocation = r.Byte().value_or(0) != 0;
  read.includeAltitude = r.Byte().value_or(0) != 0;
  r.Skip(38);
  read.autoMethod = r.Byte().value_or(0) != 0;
  read.includeMagError = r.Byte().value_or(0) != 0;
  read.includeFlux = r.Byte().value_or(0) != 0;
  r.Skip(1);
  read.calibrationChoice = r.Int32().value_or(0);
  // An index outside the seven choices becomes 0; 7 would already point past the list.
  if (read.calibrationChoice < 0 ||
      read.calibrationChoice >= static_cast<std::int32_t>(kIcqCalibrationChoices.size()))
    read.calibrationChoice = 0;
  s = read;
  return true;
}

bool LoadCometIcqSettings(CometIcqSettings& s) {
  s = CometIcqSettings{};
  const auto bytes = ReadWholeFile(ResolveObsDataPath(kCometIcqSettingsFile), 1 << 16);
  return bytes && DecodeCometIcqSettings(*bytes, s);
}

bool SaveCometIcqSettings(bool perObservatory, const CometIcqSettings& s) {
  const std::string path = GetObsDataPath(kCometIcqSettingsFile, perObservatory);
  return !path.empty() && WriteFileAtomic(path, EncodeCometIcqSettings(s));
}
