#pragma once
// The fixed-size little-endian records of the offline catalog tiles. In the APASS, ATLAS, CMC15
// and Gaia EDR3 tiles each scrambled field was stored with a fixed offset added (modulo the
// field's width); decoding takes it off again. Gaia DR2 tiles are plain.

#include <cstddef>
#include <cstdint>
#include <span>

inline constexpr std::size_t kApassRecordBytes = 22;
inline constexpr std::size_t kAtlasRecordBytes = 16;
inline constexpr std::size_t kCmc15RecordBytes = 18;
inline constexpr std::size_t kGaiaEdr3GRecordBytes = 10;
inline constexpr std::size_t kGaiaEdr3RecordBytes = 14;
inline constexpr std::size_t kGaiaEdr3SignatureBytes = 8;
inline constexpr std::uint32_t kGaiaEdr3Signature[2] = {0x7F6551FF, 0x4ADC3885};
inline constexpr std::size_t kGaiaDr2RecordBytes = 39;

// The offsets the tile writer added, per field.
struct ApassOffsets {
  std::uint16_t R, V;
  std::uint32_t dec;
  std::uint16_t B, i, I, g;
  std::uint32_t ra;
  std::uint16_t r;
};
struct AtlasOffsets {
  std::uint16_t z;
  std::uint32_t dec;
  std::uint16_t i, g;
  std::uint32_t ra;
  std::uint16_t r;
};
struct Cmc15Offsets {
  std::uint16_t B, V;
  std::uint32_t ra;
  std::uint16_t R, I;
  std::uint32_t dec;
  std::uint16_t r;
};
struct GaiaEdr3Offsets {
  std::uint16_t G;
  std::uint32_t dec, ra;
};

inline constexpr ApassOffsets kApassOffsets{0x3A71, 0x91C4, 0x5D2E83A7, 0x0F6B, 0xC25D,
                                            0x7E19, 0x24A8, 0xB3F61C05, 0x68D3};
inline constexpr AtlasOffsets kAtlasOffsets{0x4C1E, 0x9A07B263, 0x1D85, 0xE63A, 0x37C4D90B, 0x82F1};
inline constexpr Cmc15Offsets kCmc15Offsets{0x6E29, 0x13B7,     0xA4E05C91, 0xD85A,
                                            0x2F43, 0x71C8B3E6, 0xB90D};
inline constexpr GaiaEdr3Offsets kGaiaEdr3Offsets{0x5B8E, 0xE2394A7D, 0x0C6F15B2};

// Magnitudes in millimagnitudes as stored; positions in degrees.
struct ApassRecord {
  double ra = 0.0, dec = 0.0;
  std::int32_t B = 0, V = 0, R = 0, I = 0, g = 0, r = 0, i = 0;
};
struct AtlasRecord {
  double ra = 0.0, dec = 0.0;
  std::int32_t g = 0, r = 0, i = 0, z = 0;
};
struct Cmc15Record {
  double ra = 0.0, dec = 0.0;
  std::int32_t B = 0, V = 0, R = 0, I = 0, r = 0;
};
struct GaiaEdr3Record {
  double ra = 0.0, dec = 0.0;
  std::int32_t G = 0, BP = 0, RP = 0;
  bool colour = false;  // the 14-byte form with BP and RP
};
struct GaiaDr2Record {
  double ra = 0.0, dec = 0.0;
  std::int32_t G = 0;
};

// Each takes exactly one record's bytes.
ApassRecord DecodeApassRecord(std::span<const unsigned char, kApassRecordBytes> bytes);
AtlasRecord DecodeAtlasRecord(std::span<const unsigned char, kAtlasRecordBytes> bytes);
Cmc15Record DecodeCmc15Record(std::span<const unsigned char, kCmc15RecordBytes> bytes);
GaiaEdr3Record DecodeGaiaEdr3GRecord(std::span<const unsigned char, kGaiaEdr3GRecordBytes> bytes);
GaiaEdr3Record DecodeGaiaEdr3Record(std::span<const unsigned char, kGaiaEdr3RecordBytes> bytes);
GaiaDr2Record DecodeGaiaDr2Record(std::span<const unsigned char, kGaiaDr2RecordBytes> bytes);

// A Gaia EDR3 tile that begins with the signature holds 14-byte records after it.
bool HasGaiaEdr3Signature(std::span<const unsigned char> tile);
