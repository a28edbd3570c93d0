/*
 * Translates the alignment settings to and from a fixed binary record and keeps that record in the
 * data folder. The encoder and the decoder walk the same sequence of fields and reserved gaps, so
 * a change to one needs the same change in the other.
 */
#include "astrometry/align_settings.h"

#include "foundation/binary_io.h"
#include "foundation/paths.h"

namespace {

constexpr std::size_t kReservedPathBytes = 4096;
// Distortion is the single byte at offset 8216, so this gap runs from 8217 and puts the reference
// index at 16416.
constexpr std::size_t kReservedAfterDistortion = 8199;
constexpr std::size_t kReservedTail = 8;

// Low byte first: the bytes FE FF read as -2.
std::optional<std::int16_t> ReadInt16(ByteReader& r) {
  const auto low = r.Byte(), high = r.Byte();
  if (!low || !high) return std::nullopt;
  return static_cast<std::int16_t>(*low | (*high << 8));
}

void WriteInt16(ByteWriter& w, std::int16_t v) {
  const auto u = static_cast<std::uint16_t>(v);
  w.Byte(static_cast<std::uint8_t>(u & 0xff));
  w.Byte(static_cast<std::uint8_t>(u >> 8));
}

}  // namespace

std::vector<unsigned char> EncodeAlignSettingsFile(const AlignSettings& s) {
  ByteWriter w;
  w.Int32(kAlignSettingsVersion);
  w.Int32(s.engine);
  w.Zeros(kReservedPathBytes);
  w.Int32(0);
  w.Zeros(kReservedPathBytes);
  WriteInt16(w, s.reserved8200);
  WriteInt16(w, s.reserved8202);
  w.Int32(s.threads);
  w.Int32(s.interpolation);
  w.Int32(s.method);
  w.Byte(s.distortion);
  w.Zeros(kReservedAfterDistortion);
  w.Int32(s.referenceIndex);
  w.Int32(s.downsample);
  w.Zeros(kReservedTail);
  return w.Take();
}

std::optional<AlignSettings> DecodeAlignSettingsFile(std::span<const unsigned char> bytes) {
  ByteReader r(bytes);
  // A missing version word compares unequal and is rejected too. Once the full record length is
  // confirmed, the unchecked dereferences below have their bytes.
  if (r.Int32() != kAlignSettingsVersion || r.remaining() < kAlignSettingsBytes)
    return std::nullopt;
  AlignSettings s;
  s.engine = *r.Int32();
  r.Skip(kReservedPathBytes + 4 + kReservedPathBytes);
  s.reserved8200 = *ReadInt16(r);
  s.reserved8202 = *ReadInt16(r);
  s.threads = *r.Int32();
  s.interpolation = *r.Int32();
  s.method = *r.Int32();
  s.distortion = *r.Byte() != 0;
  r.Skip(kReservedAfterDistortion);
  s.referenceIndex = *r.Int32();
  s.downsample = *r.Int32();
  return s;
}

bool LoadAlignSettings(AlignSettings& settings) {
  // Set first, so each failing return below leaves the defaults and not the caller's old values.
  AlignSettings::SetDefaults(settings);
  const std::string path = ResolveObsDataPath(kAlignSettingsFile);
  if (path.empty()) return false;
  // Reads no further than the version word and one record, 16436 bytes.
  const auto bytes = ReadFileHead(path, 4 + kAlignSettingsBytes);
  if (!bytes) return false;
  const auto decoded = DecodeAlignSettingsFile(*bytes);
  if (!decoded) return false;
  settings = *decoded;
  // Whatever engine the file names is replaced after decoding.
  settings.engine = kAlignInternalEngine;
  return true;
}

bool SaveAlignSettings(bool perObservatoryCopy, const AlignSettings& settings) {
  const std::string path = GetObsDataPath(kAlignSettingsFile, perObservatoryCopy);
  return !path.empty() && WriteFileAtomic(path, EncodeAlignSettingsFile(settings));
}
