#include "viewer/custom_object_settings.h"

#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "foundation/binary_io.h"
#include "foundation/number_text.h"
#include "foundation/paths.h"
#include "foundation/sexagesimal_text.h"

namespace {

constexpr std::size_t kSettingsBytes = 4 + 8 * 8 + 1;
constexpr std::size_t kPixelBytes = 8;

// The doubles in file order.
std::array<double*, 8> Doubles(CustomObjectSettings& s) {
  return {&s.ra,        &s.dec,        &s.raHours,    &s.raMinutes,
          &s.raSeconds, &s.decDegrees, &s.decMinutes, &s.decSeconds};
}

template <class T>
void Assign(T& field, std::optional<T> value) {
  if (value) field = *value;
}

bool WriteDataFile(const char* name, std::span<const unsigned char> bytes) {
  const std::string path = DataFolderFile(name);
  return !path.empty() && WriteFileAtomic(path, bytes);
}

std::optional<std::vector<unsigned char>> ReadDataFile(const char* name, std::size_t maxBytes) {
  const std::string path = DataFolderFile(name);
  if (path.empty()) return std::nullopt;
  return ReadFileHead(path, maxBytes);
}

std::vector<unsigned char> EncodeCustomObjectSettings(const CustomObjectSettings& settings) {
  CustomObjectSettings copy = settings;
  ByteWriter w;
  w.Int32(kCustomObjectVersion);
  for (const double* field : Doubles(copy)) w.Double(*field);
  w.Byte(copy.decNegative);
  return w.Take();
}

void DecodeCustomObjectSettings(std::span<const unsigned char> bytes,
                                CustomObjectSettings& settings) {
  ByteReader r(bytes);
  if (r.Int32() != kCustomObjectVersion) return;
  for (double* field : Doubles(settings)) Assign(*field, r.Double());
  Assign(settings.decNegative, r.Byte());
}

std::vector<unsigned char> EncodeCustomObjectPixel(const CustomObjectPixel& pixel) {
  ByteWriter w;
  w.Int32(pixel.x);
  w.Int32(pixel.y);
  return w.Take();
}

void DecodeCustomObjectPixel(std::span<const unsigned char> bytes, CustomObjectPixel& pixel) {
  ByteReader r(bytes);
  Assign(pixel.x, r.Int32());
  Assign(pixel.y, r.Int32());
}

}  // namespace

void ApplySexagesimalParts(CustomObjectSettings& s) {
  const RaDec p = SexagesimalPartsToDegrees(s.raHours, s.raMinutes, s.raSeconds, s.decDegrees,
                                            s.decMinutes, s.decSeconds, s.decNegative != 0);
  s.ra = p.ra;
  s.dec = p.dec;
}

void ApplyDecimalPosition(CustomObjectSettings& s) {
  const RaDecFields f = FormatRaDecFields(s.ra, s.dec);
  s.raHours = ReadLeadingDouble(f.hours);
  s.raMinutes = ReadLeadingDouble(f.minutes);
  s.raSeconds = ReadLeadingDouble(f.seconds);
  s.decDegrees = std::fabs(ReadLeadingDouble(f.degrees));
  s.decMinutes = ReadLeadingDouble(f.arcminutes);
  s.decSeconds = ReadLeadingDouble(f.arcseconds);
  s.decNegative = s.dec < 0.0 ? 1 : 0;
}

void ReadCustomObjectSettings(CustomObjectSettings& settings) {
  if (const auto bytes = ReadDataFile(kCustomObjectFile, kSettingsBytes))
    DecodeCustomObjectSettings(*bytes, settings);
}

bool WriteCustomObjectSettings(const CustomObjectSettings& settings) {
  return WriteDataFile(kCustomObjectFile, EncodeCustomObjectSettings(settings));
}

void ReadCustomObjectPixel(CustomObjectPixel& pixel) {
  if (const auto bytes = ReadDataFile(kCustomObjectPixelFile, kPixelBytes))
    DecodeCustomObjectPixel(*bytes, pixel);
}

bool WriteCustomObjectPixel(const CustomObjectPixel& pixel) {
  return WriteDataFile(kCustomObjectPixelFile, EncodeCustomObjectPixel(pixel));
}
