#pragma once
// For the offline-catalog tests: a frame with a tangent-plane solution in memory, and the bytes
// of tile records at their documented offsets, scrambled as the tile writer stores them.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <vector>

#include "astrometry/catalog_tile_records.h"
#include "imagemodel/img_frame.h"
#include "tests/test_support.h"

namespace varnu::test {

// centre at the frame's middle pixel, east to the left, arcsecPerPixel.
inline void SolveFrame(ImgFrame& frame, int width, int height, double ra, double dec,
                       double arcsecPerPixel = 1.0) {
  frame.SetSize(width, height);
  WCSSolution& s = frame.plateSolution();
  s.kind = 1;
  s.CRPIX1 = width / 2;
  s.CRPIX2 = height / 2;
  s.CRVAL1 = ra;
  s.CRVAL2 = dec;
  s.CD1_1 = -arcsecPerPixel / 3600.0;
  s.CD2_2 = arcsecPerPixel / 3600.0;
  s.ComputeCdInverse();
  frame.SetPlateSolutionValid(true);
}

class TileBytes {
 public:
  TileBytes& U16(std::uint32_t value, std::uint32_t offset = 0) { return Put(value + offset, 2); }
  TileBytes& U32(std::uint32_t value, std::uint32_t offset = 0) { return Put(value + offset, 4); }
  // Degrees in units of 1/perDegree.
  TileBytes& Angle(double degrees, double perDegree, std::uint32_t offset) {
    return U32(static_cast<std::uint32_t>(std::llround(degrees * perDegree)), offset);
  }
  TileBytes& F64(double value) {
    std::uint64_t bits = 0;
    static_assert(sizeof bits == sizeof value);
    std::memcpy(&bits, &value, sizeof bits);
    Put(static_cast<std::uint32_t>(bits), 4);
    return Put(static_cast<std::uint32_t>(bits >> 32), 4);
  }
  TileBytes& Zeros(std::size_t count) {
    bytes.insert(bytes.end(), count, 0);
    return *this;
  }
  void WriteTo(const std::filesystem::path& path) const {
    std::filesystem::create_directories(path.parent_path());
    WriteFileBytes(path, bytes);
  }

  std::vector<unsigned char> bytes;

 private:
  TileBytes& Put(std::uint32_t value, int width) {
    for (int k = 0; k < width; ++k) bytes.push_back(static_cast<unsigned char>(value >> (8 * k)));
    return *this;
  }
};

// Magnitudes in millimagnitudes.
struct ApassTestStar {
  double ra, dec;
  std::uint32_t B, V, R, I, g, r, i;
};
struct AtlasTestStar {
  double ra, dec;
  std::uint32_t g, r, i, z;
};
struct Cmc15TestStar {
  double ra, dec;
  std::uint32_t B, V, R, I, r;
};
struct GaiaTestStar {
  double ra, dec;
  std::uint32_t G, BP = 0, RP = 0;
};

inline TileBytes& AddApass(TileBytes& t, const ApassTestStar& s) {
  const ApassOffsets& o = kApassOffsets;
  return t.U16(s.R, o.R)
      .U16(s.V, o.V)
      .Angle(s.dec, 1e6, o.dec)
      .U16(s.B, o.B)
      .U16(s.i, o.i)
      .U16(s.I, o.I)
      .U16(s.g, o.g)
      .Angle(s.ra, 1e6, o.ra)
      .U16(s.r, o.r);
}
inline TileBytes& AddAtlas(TileBytes& t, const AtlasTestStar& s) {
  const AtlasOffsets& o = kAtlasOffsets;
  return t.U16(s.z, o.z)
      .Angle(s.dec, 1e7, o.dec)
      .U16(s.i, o.i)
      .U16(s.g, o.g)
      .Angle(s.ra, 1e7, o.ra)
      .U16(s.r, o.r);
}
inline TileBytes& AddCmc15(TileBytes& t, const Cmc15TestStar& s) {
  const Cmc15Offsets& o = kCmc15Offsets;
  return t.U16(s.B, o.B)
      .U16(s.V, o.V)
      .Angle(s.ra, 1e7, o.ra)
      .U16(s.R, o.R)
      .U16(s.I, o.I)
      .Angle(s.dec, 1e7, o.dec)
      .U16(s.r, o.r);
}
// The G-only form.
inline TileBytes& AddGaiaEdr3G(TileBytes& t, const GaiaTestStar& s) {
  const GaiaEdr3Offsets& o = kGaiaEdr3Offsets;
  return t.U16(s.G, o.G).Angle(s.dec, 1e7, o.dec).Angle(s.ra, 1e7, o.ra);
}
// The form with BP and RP, after the signature.
inline TileBytes& AddGaiaEdr3(TileBytes& t, const GaiaTestStar& s) {
  const GaiaEdr3Offsets& o = kGaiaEdr3Offsets;
  return t.U16(s.G, o.G).U16(s.BP).U16(s.RP).Angle(s.dec, 1e7, o.dec).Angle(s.ra, 1e7, o.ra);
}
inline TileBytes& AddGaiaEdr3Signature(TileBytes& t) {
  return t.U32(0x7F6551FF).U32(0x4ADC3885);
}
inline TileBytes& AddGaiaDr2(TileBytes& t, const GaiaTestStar& s) {
  t.Zeros(8).F64(s.ra).F64(s.dec).Zeros(7).U16(s.G);
  return t.Zeros(6);
}

}  // namespace varnu::test
