#pragma once
// Op 5's values of a block of 16 columns with the 256-bit vector unit, on processors that have
// it: the quotients of each frame row stay in registers, shifted one column there.

#include <cstdint>
#include <span>

#include "compute/stack_common.h"

struct AbvSpreadPlanes {
  const std::uint16_t* median;
  const std::uint16_t* spread;
  std::int32_t w;
};

// Whether frame s samples every column of the block from x0 at inner columns c and c + 1.
inline bool WholeBlock(const stack::RowSample& s, std::int32_t w, std::int32_t x0) {
  return s.dx1 == s.dx0 + 1 && x0 + s.dx0 >= 2 && x0 + 15 + s.dx0 <= w - 3;
}

bool HasBlockVectorUnit();

// A frame's quotient rows b0 and b1 for the output row, whole (column 0 at q0[0]).
struct QuotientRowPair {
  const float* q0;
  const float* q1;
};

// WholeBlockValuesAvx2 and HalfPairValuesAvx2 from each frame's quotient rows q[k], which hold
// 16 columns before and after the row, for every frame whose columns step by one, wherever its
// samples lie (columns that are not inner are not taken).
void CachedBlockValuesAvx2(std::span<const stack::RowSample> rows, const QuotientRowPair* q,
                           std::int32_t w, std::int32_t x0, bool half, std::uint16_t* values,
                           std::uint8_t* taken);
void CachedPairValuesAvx2(std::span<const stack::RowSample> rows, const QuotientRowPair* q,
                          std::int32_t w, std::int32_t xa, std::int32_t xb, std::uint16_t* values,
                          std::uint8_t* taken);

// For each frame k that samples the whole block from x0, its values at values + k * 16 (only
// the first 8 columns when half; the others then hold any values), and the frames taken added
// to taken per column. Other frames are left as they are.
void WholeBlockValuesAvx2(std::span<const stack::RowSample> rows, const AbvSpreadPlanes& p,
                          std::int32_t x0, bool half, std::uint16_t* values, std::uint8_t* taken);

// For each frame k that samples the whole blocks from xa and from xb, the values of the first 8
// columns of each at values + k * 16 (xa's, then xb's), and the frames taken added to taken per
// lane. Other frames are left as they are.
void HalfPairValuesAvx2(std::span<const stack::RowSample> rows, const AbvSpreadPlanes& p,
                        std::int32_t xa, std::int32_t xb, std::uint16_t* values,
                        std::uint8_t* taken);
