#include "astrometry/catalog_tile_records.h"

#include <cstring>

namespace {

std::uint32_t Unsigned(std::span<const unsigned char> bytes, std::size_t at, int width) {
  std::uint32_t value = 0;
  for (int k = width - 1; k >= 0; --k) value = (value << 8) | bytes[at + std::size_t(k)];
  return value;
}

std::int32_t Magnitude(std::span<const unsigned char> bytes, std::size_t at, std::uint16_t offset) {
  return static_cast<std::uint16_t>(Unsigned(bytes, at, 2) - offset);
}

// Millionths or ten-millionths of a degree.
double RightAscension(std::span<const unsigned char> bytes, std::size_t at, std::uint32_t offset,
                      double perDegree) {
  return static_cast<std::uint32_t>(Unsigned(bytes, at, 4) - offset) / perDegree;
}

double Declination(std::span<const unsigned char> bytes, std::size_t at, std::uint32_t offset,
                   double perDegree) {
  return static_cast<std::int32_t>(Unsigned(bytes, at, 4) - offset) / perDegree;
}

double PlainDouble(std::span<const unsigned char> bytes, std::size_t at) {
  const std::uint64_t bits =
      Unsigned(bytes, at, 4) | (static_cast<std::uint64_t>(Unsigned(bytes, at + 4, 4)) << 32);
  double value = 0.0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

constexpr double kMillionths = 1e6;
constexpr double kTenMillionths = 1e7;

}  // namespace

ApassRecord DecodeApassRecord(std::span<const unsigned char, kApassRecordBytes> b) {
  const ApassOffsets& o = kApassOffsets;
  ApassRecord r;
  r.R = Magnitude(b, 0, o.R);
  r.V = Magnitude(b, 2, o.V);
  r.dec = Declination(b, 4, o.dec, kMillionths);
  r.B = Magnitude(b, 8, o.B);
  r.i = Magnitude(b, 10, o.i);
  r.I = Magnitude(b, 12, o.I);
  r.g = Magnitude(b, 14, o.g);
  r.ra = RightAscension(b, 16, o.ra, kMillionths);
  r.r = Magnitude(b, 20, o.r);
  return r;
}

AtlasRecord DecodeAtlasRecord(std::span<const unsigned char, kAtlasRecordBytes> b) {
  const AtlasOffsets& o = kAtlasOffsets;
  AtlasRecord r;
  r.z = Magnitude(b, 0, o.z);
  r.dec = Declination(b, 2, o.dec, kTenMillionths);
  r.i = Magnitude(b, 6, o.i);
  r.g = Magnitude(b, 8, o.g);
  r.ra = RightAscension(b, 10, o.ra, kTenMillionths);
  r.r = Magnitude(b, 14, o.r);
  return r;
}

Cmc15Record DecodeCmc15Record(std::span<const unsigned char, kCmc15RecordBytes> b) {
  const Cmc15Offsets& o = kCmc15Offsets;
  Cmc15Record r;
  r.B = Magnitude(b, 0, o.B);
  r.V = Magnitude(b, 2, o.V);
  r.ra = RightAscension(b, 4, o.ra, kTenMillionths);
  r.R = Magnitude(b, 8, o.R);
  r.I = Magnitude(b, 10, o.I);
  r.dec = Declination(b, 12, o.dec, kTenMillionths);
  r.r = Magnitude(b, 16, o.r);
  return r;
}

GaiaEdr3Record DecodeGaiaEdr3GRecord(std::span<const unsigned char, kGaiaEdr3GRecordBytes> b) {
  const GaiaEdr3Offsets& o = kGaiaEdr3Offsets;
  GaiaEdr3Record r;
  r.G = Magnitude(b, 0, o.G);
  r.dec = Declination(b, 2, o.dec, kTenMillionths);
  r.ra = RightAscension(b, 6, o.ra, kTenMillionths);
  return r;
}

GaiaEdr3Record DecodeGaiaEdr3Record(std::span<const unsigned char, kGaiaEdr3RecordBytes> b) {
  const GaiaEdr3Offsets& o = kGaiaEdr3Offsets;
  GaiaEdr3Record r;
  r.G = Magnitude(b, 0, o.G);
  r.BP = Magnitude(b, 2, 0);
  r.RP = Magnitude(b, 4, 0);
  r.dec = Declination(b, 6, o.dec, kTenMillionths);
  r.ra = RightAscension(b, 10, o.ra, kTenMillionths);
  r.colour = true;
  return r;
}

GaiaDr2Record DecodeGaiaDr2Record(std::span<const unsigned char, kGaiaDr2RecordBytes> b) {
  GaiaDr2Record r;
  r.ra = PlainDouble(b, 8);
  r.dec = PlainDouble(b, 16);
  r.G = static_cast<std::int16_t>(Unsigned(b, 31, 2));
  return r;
}

bool HasGaiaEdr3Signature(std::span<const unsigned char> tile) {
  return tile.size() >= kGaiaEdr3SignatureBytes && Unsigned(tile, 0, 4) == kGaiaEdr3Signature[0] &&
         Unsigned(tile, 4, 4) == kGaiaEdr3Signature[1];
}
