/*
 * Samples each frame at 16 neighbouring output columns and stores 16 values per frame, k * 16
 * being the slot of rows[k]. A value is 100 times the bilinear mix of four quotients (r - m) / s,
 * computed on the spot or loaded from ready quotient rows. The store step marks columns that are
 * not taken as 65535, and its mask feeds a per-column count that is added to taken. Half forms
 * compute 8 columns, and pair forms join two such halves in one slot. Callers must ask
 * HasBlockVectorUnit first.
 */
#include "compute/abv_spread_block_avx2.h"

#include <cstdlib>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

using stack::RowSample;
using u16 = std::uint16_t;
using i32 = std::int32_t;

#if defined(__x86_64__)

namespace {

// The attribute allows AVX2 in these functions without building the whole file for it. Helpers are
// inlined, so the functions that use them must carry the same target.
#define VARNU_AVX2 __attribute__((target("avx2"), always_inline)) inline

// Zero-extends, so pixels above 32767 stay positive.
VARNU_AVX2 __m256i Widen(const u16* at) {
  return _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)));
}

// (r - m) / s at 8 columns, and at one.
VARNU_AVX2 __m256 Quotients8(const u16* r, const u16* m, const u16* s) {
  // Subtracted as 32-bit integers, so a pixel below its median gives a negative number: 100 - 300
  // is -200. A spread of 0 gives an infinity or NaN, which Weighted brings into range.
  const __m256 d = _mm256_cvtepi32_ps(_mm256_sub_epi32(Widen(r), Widen(m)));
  return _mm256_div_ps(d, _mm256_cvtepi32_ps(Widen(s)));
}
VARNU_AVX2 float Quotient1(const u16* r, const u16* m, const u16* s) {
  return static_cast<float>(static_cast<i32>(*r) - static_cast<i32>(*m)) / static_cast<float>(*s);
}

// Lanes 1 to 7 of a, then lane 0 of b.
VARNU_AVX2 __m256 OneOn(__m256 a, __m256 b) {
  // The shift works within 128-bit halves, so t first bridges them. With a = 0..7 and b = 8..15, t
  // is 4..11; shifting by one float gives 1..4 in the low half and 5..8 in the high half.
  const __m256i t = _mm256_castps_si256(_mm256_permute2f128_ps(a, b, 0x21));
  return _mm256_castsi256_ps(_mm256_alignr_epi8(t, _mm256_castps_si256(a), 4));
}

// A frame row's quotients at columns c to c + 15 (lo, hi) and c + 1 to c + 16 (lo1, hi1).
struct QuotientRow {
  __m256 lo, hi, lo1, hi1;
};

// The half form reads columns c to c + 8, the full form c to c + 16. In the full form the shifted
// rows are built from lo and hi, so no column is divided twice.
template <bool kHalf>
VARNU_AVX2 QuotientRow RowQuotients(const u16* r, const u16* m, const u16* s) {
  QuotientRow q;
  q.lo = Quotients8(r, m, s);
  if constexpr (kHalf) {
    q.lo1 = Quotients8(r + 1, m + 1, s + 1);
    q.hi = q.lo, q.hi1 = q.lo1;
  } else {
    q.hi = Quotients8(r + 8, m + 8, s + 8);
    q.lo1 = OneOn(q.lo, q.hi);
    // Column c + 16 is the one quotient that lo and hi lack. OneOn uses only lane 0 of its second
    // argument, so filling all lanes with it is enough.
    q.hi1 = OneOn(q.hi, _mm256_set1_ps(Quotient1(r + 16, m + 16, s + 16)));
  }
  return q;
}

// 100 x the bilinear weighting, saturated to 0..65535, in the same single-precision steps as
// the per-pixel rule.
VARNU_AVX2 __m256i Weighted(__m256 q00, __m256 q01, __m256 q10, __m256 q11, const RowSample& s) {
  // wB and wA weight the first row's left and right neighbours, wC and wD the second row's. The
  // order of additions matters, as float addition rounds at each step. Weights of 0.25 and
  // quotients 1, 2, 3, 4 give 2.5, stored as 250.
  const __m256 sum =
      _mm256_add_ps(_mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(_mm256_set1_ps(s.wA), q01),
                                                _mm256_mul_ps(_mm256_set1_ps(s.wB), q00)),
                                  _mm256_mul_ps(_mm256_set1_ps(s.wC), q10)),
                    _mm256_mul_ps(_mm256_set1_ps(s.wD), q11));
  const __m256 v = _mm256_mul_ps(_mm256_set1_ps(100.0f), sum);
  // max gives 0 for NaN as !(v > 0) does.
  const __m256 clamped =
      _mm256_min_ps(_mm256_max_ps(v, _mm256_setzero_ps()), _mm256_set1_ps(65535.0f));
  // Truncates, so 250.9 becomes 250. The clamp must come first, because a float outside the 32-bit
  // range does not convert to a usable number.
  return _mm256_cvttps_epi32(clamped);
}

// Frame s's weighted values of the block from x0: lo for its first 8 columns, hi for the others
// (lo again when half).
template <bool kHalf>
VARNU_AVX2 void BlockWeighted(const RowSample& s, const AbvSpreadPlanes& p, i32 x0, __m256i& lo,
                              __m256i& hi) {
  const i32 c = x0 + s.dx0;
  // r0 points at a row, but median and spread are whole planes, so they need the row offset; it is
  // computed in 64 bits because row times width can pass 32.
  const std::int64_t at0 = static_cast<std::int64_t>(s.b0) * p.w + c;
  const QuotientRow q0 = RowQuotients<kHalf>(s.r0 + c, p.median + at0, p.spread + at0);
  QuotientRow q1 = q0;
  // When both sample rows are the same, the first row's quotients serve twice and the divisions
  // are saved.
  if (s.b1 != s.b0) {
    const std::int64_t at1 = static_cast<std::int64_t>(s.b1) * p.w + c;
    q1 = RowQuotients<kHalf>(s.r1 + c, p.median + at1, p.spread + at1);
  }
  lo = Weighted(q0.lo, q0.lo1, q1.lo, q1.lo1, s);
  hi = kHalf ? lo : Weighted(q0.hi, q0.hi1, q1.hi, q1.hi1, s);
}

// Stores the 16 values lo and hi at values, all ones where raw is 1 or less (not taken, sorting
// last as 65535); returns those all-ones lanes.
VARNU_AVX2 __m256i StoreValues(__m256i lo, __m256i hi, __m256i raw, u16* values) {
  // Packing works per 128-bit half and leaves the order lo 0-3, hi 0-3, lo 4-7, hi 4-7; 0xD8 swaps
  // the middle two groups back into column order.
  const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi32(lo, hi), 0xD8);
  // AVX2 has no unsigned 16-bit comparison, so raw <= 1 is tested as min(raw, 1) == raw: true for
  // 0 and 1, false for 2, where the minimum is 1.
  const __m256i notTaken = _mm256_cmpeq_epi16(_mm256_min_epu16(raw, _mm256_set1_epi16(1)), raw);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(values), _mm256_or_si256(packed, notTaken));
  return notTaken;
}

// Frame s's values of the block; returns all ones where the frame is not taken.
template <bool kHalf>
VARNU_AVX2 __m256i FrameBlock(const RowSample& s, const AbvSpreadPlanes& p, i32 x0, u16* values) {
  __m256i lo, hi;
  BlockWeighted<kHalf>(s, p, x0, lo, hi);
  // Only the first row's left neighbour decides whether a column is taken, not all four pixels of
  // the mix.
  const __m256i raw = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s.r0 + x0 + s.dx0));
  return StoreValues(lo, hi, raw, values);
}

// Frame s's values of the first 8 columns of the blocks from xa and from xb.
VARNU_AVX2 __m256i FramePair(const RowSample& s, const AbvSpreadPlanes& p, i32 xa, i32 xb,
                             u16* values) {
  // again receives the copy that the half form returns as hi, and is not used.
  __m256i a, b, again;
  BlockWeighted<true>(s, p, xa, a, again);
  BlockWeighted<true>(s, p, xb, b, again);
  // The high half is given first, so xa fills lanes 0 to 7 and xb lanes 8 to 15, matching the
  // values a and b.
  const __m256i raw =
      _mm256_set_m128i(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s.r0 + xb + s.dx0)),
                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.r0 + xa + s.dx0)));
  return StoreValues(a, b, raw, values);
}

// Adds the taken frames per column, counted down the 16 lanes of count, to taken.
VARNU_AVX2 void AddTaken(__m256i count, std::uint8_t* taken) {
  // Counts narrow to bytes and are added to what taken already holds, so the caller sets its
  // starting value. Byte addition wraps, so a column's total must stay within 255.
  const __m128i bytes =
      _mm_packus_epi16(_mm256_castsi256_si128(count), _mm256_extracti128_si256(count, 1));
  auto* at = reinterpret_cast<__m128i*>(taken);
  _mm_storeu_si128(at, _mm_add_epi8(_mm_loadu_si128(at), bytes));
}

// A frame whose block is not whole is passed over: its slot in values is not written and it adds
// nothing to the count.
template <bool kHalf>
__attribute__((target("avx2"))) void Frames(std::span<const RowSample> rows,
                                            const AbvSpreadPlanes& p, i32 x0, u16* values,
                                            std::uint8_t* taken) {
  __m256i count = _mm256_setzero_si256();
  for (std::size_t k = 0; k < rows.size(); ++k) {
    if (!WholeBlock(rows[k], p.w, x0)) continue;
    // Each frame first counts as 1 in every lane; the mask is -1 where it is not taken and cancels
    // that. Three frames with one not taken give 1 + 1 + 0 = 2.
    count = _mm256_add_epi16(count, _mm256_set1_epi16(1));
    count = _mm256_add_epi16(count, FrameBlock<kHalf>(rows[k], p, x0, values + k * 16));
  }
  AddTaken(count, taken);
}

// A frame is used only if it is whole at both places, since the two halves share one slot and one
// count.
__attribute__((target("avx2"))) void PairFrames(std::span<const RowSample> rows,
                                                const AbvSpreadPlanes& p, i32 xa, i32 xb,
                                                u16* values, std::uint8_t* taken) {
  __m256i count = _mm256_setzero_si256();
  for (std::size_t k = 0; k < rows.size(); ++k) {
    if (!WholeBlock(rows[k], p.w, xa) || !WholeBlock(rows[k], p.w, xb)) continue;
    count = _mm256_add_epi16(count, _mm256_set1_epi16(1));
    count = _mm256_add_epi16(count, FramePair(rows[k], p, xa, xb, values + k * 16));
  }
  AddTaken(count, taken);
}

// Frame s's weighted values of the block from x0 from its quotient rows.
template <bool kHalf>
VARNU_AVX2 void CachedWeighted(const RowSample& s, const QuotientRowPair& q, i32 x0, __m256i& lo,
                               __m256i& hi) {
  const i32 c = x0 + s.dx0;
  // The right-hand neighbours are the same row read one float further on, so the full form reads
  // up to column c + 16.
  const float* a = q.q0 + c;
  const float* b = q.q1 + c;
  lo = Weighted(_mm256_loadu_ps(a), _mm256_loadu_ps(a + 1), _mm256_loadu_ps(b),
                _mm256_loadu_ps(b + 1), s);
  hi = kHalf ? lo
             : Weighted(_mm256_loadu_ps(a + 8), _mm256_loadu_ps(a + 9), _mm256_loadu_ps(b + 8),
                        _mm256_loadu_ps(b + 9), s);
}

// All ones in the 16-bit lanes whose sample column col + lane is inner.
VARNU_AVX2 __m256i InnerLanes(__m256i col, i32 w) {
  // Inner columns are 2 to w - 3. The comparison is on signed 16-bit numbers, so columns left of
  // the row count as negative, and the largest column compared must stay below 32768.
  const __m256i from = _mm256_cmpgt_epi16(col, _mm256_set1_epi16(1));
  const __m256i to = _mm256_cmpgt_epi16(_mm256_set1_epi16(static_cast<short>(w - 2)), col);
  return _mm256_and_si256(from, to);
}
VARNU_AVX2 __m256i BlockColumns(i32 c) {
  return _mm256_add_epi16(_mm256_set1_epi16(static_cast<short>(c)),
                          _mm256_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
}
VARNU_AVX2 __m256i PairColumns(i32 ca, i32 cb) {
  const __m128i lanes = _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7);
  return _mm256_set_m128i(_mm_add_epi16(_mm_set1_epi16(static_cast<short>(cb)), lanes),
                          _mm_add_epi16(_mm_set1_epi16(static_cast<short>(ca)), lanes));
}

// Whether a block whose first sample column is c reads no inner column; else it reads within
// 16 columns of the row.
inline bool Outside(i32 c, i32 w) {
  // With w = 100 the inner columns are 2 to 97. A block from -14 ends at 1 and one from 98 starts
  // too late, so both are outside. Blocks from -13 to 97 go on to be read, so the rows must be
  // readable a little beyond both ends.
  return c + 15 < 2 || c > w - 3;
}

// StoreValues with the lanes whose sample column is not inner not taken either.
VARNU_AVX2 __m256i StoreInnerValues(__m256i lo, __m256i hi, __m256i raw, __m256i inner,
                                    u16* values) {
  const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi32(lo, hi), 0xD8);
  const __m256i low = _mm256_cmpeq_epi16(_mm256_min_epu16(raw, _mm256_set1_epi16(1)), raw);
  // Comparing the inner mask with zero inverts it, so a lane is dropped for a low pixel or for an
  // outer column.
  const __m256i notTaken = _mm256_or_si256(low, _mm256_cmpeq_epi16(inner, _mm256_setzero_si256()));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(values), _mm256_or_si256(packed, notTaken));
  return notTaken;
}

VARNU_AVX2 void StoreNotTaken(u16* values) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(values), _mm256_set1_epi16(-1));
}

// Unlike Frames, this form also handles blocks that cross the edge of the inner columns, dropping
// single lanes instead of the whole frame.
template <bool kHalf>
__attribute__((target("avx2"))) void CachedFrames(std::span<const RowSample> rows,
                                                  const QuotientRowPair* q, i32 w, i32 x0,
                                                  u16* values, std::uint8_t* taken) {
  __m256i count = _mm256_setzero_si256();
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const RowSample& s = rows[k];
    // Neighbours are loaded from consecutive floats, so a frame whose second column is not the
    // next one cannot be handled here; its slot is left unwritten.
    if (s.dx1 != s.dx0 + 1) continue;
    const i32 c = x0 + s.dx0;
    if (Outside(c, w)) {
      // The slot is filled with 65535 and the count is left alone, so the frame sorts last in
      // every column.
      StoreNotTaken(values + k * 16);
      continue;
    }
    __m256i lo, hi;
    CachedWeighted<kHalf>(s, q[k], x0, lo, hi);
    const __m256i raw = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s.r0 + c));
    // A whole block needs no column test, so the mask is built only for blocks at an edge.
    const __m256i notTaken =
        WholeBlock(s, w, x0)
            ? StoreValues(lo, hi, raw, values + k * 16)
            : StoreInnerValues(lo, hi, raw, InnerLanes(BlockColumns(c), w), values + k * 16);
    count = _mm256_add_epi16(count, _mm256_set1_epi16(1));
    count = _mm256_add_epi16(count, notTaken);
  }
  AddTaken(count, taken);
}

__attribute__((target("avx2"))) void CachedPairFrames(std::span<const RowSample> rows,
                                                      const QuotientRowPair* q, i32 w, i32 xa,
                                                      i32 xb, u16* values, std::uint8_t* taken) {
  __m256i count = _mm256_setzero_si256();
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const RowSample& s = rows[k];
    if (s.dx1 != s.dx0 + 1) continue;
    const i32 ca = xa + s.dx0, cb = xb + s.dx0;
    // Only when both halves are outside can the frame be dropped at once; with one inside, the
    // work below is still needed.
    if (Outside(ca, w) && Outside(cb, w)) {
      StoreNotTaken(values + k * 16);
      continue;
    }
    // A block that reads no inner column is weighted at the other's place, then not taken.
    const i32 xaRead = Outside(ca, w) ? xb : xa, xbRead = Outside(cb, w) ? xa : xb;
    __m256i a, b, again;
    CachedWeighted<true>(s, q[k], xaRead, a, again);
    CachedWeighted<true>(s, q[k], xbRead, b, again);
    const __m256i raw =
        _mm256_set_m128i(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s.r0 + xbRead + s.dx0)),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.r0 + xaRead + s.dx0)));
    // Built from the true columns ca and cb, not the places read, so the half that was read
    // elsewhere comes out as not taken in all 8 lanes.
    const __m256i inner = InnerLanes(PairColumns(ca, cb), w);
    count = _mm256_add_epi16(count, _mm256_set1_epi16(1));
    count = _mm256_add_epi16(count, StoreInnerValues(a, b, raw, inner, values + k * 16));
  }
  AddTaken(count, taken);
}

}  // namespace

// Asked of the processor at run time, so one program can run with or without AVX2.
bool HasBlockVectorUnit() {
  return __builtin_cpu_supports("avx2");
}

// With half set, only the first 8 of each 16 values belong to the block; the rest repeat them,
// apart from lanes marked as not taken.
void CachedBlockValuesAvx2(std::span<const RowSample> rows, const QuotientRowPair* q, i32 w, i32 x0,
                           bool half, u16* values, std::uint8_t* taken) {
  if (half)
    CachedFrames<true>(rows, q, w, x0, values, taken);
  else
    CachedFrames<false>(rows, q, w, x0, values, taken);
}

// Each slot holds 8 columns from xa, then 8 from xb, and taken follows the same order.
void CachedPairValuesAvx2(std::span<const RowSample> rows, const QuotientRowPair* q, i32 w, i32 xa,
                          i32 xb, u16* values, std::uint8_t* taken) {
  CachedPairFrames(rows, q, w, xa, xb, values, taken);
}

// Works from the median and spread planes directly and takes only frames for which WholeBlock
// holds, whereas the cached form also accepts blocks at an edge.
void WholeBlockValuesAvx2(std::span<const RowSample> rows, const AbvSpreadPlanes& p, i32 x0,
                          bool half, u16* values, std::uint8_t* taken) {
  if (half)
    Frames<true>(rows, p, x0, values, taken);
  else
    Frames<false>(rows, p, x0, values, taken);
}

void HalfPairValuesAvx2(std::span<const RowSample> rows, const AbvSpreadPlanes& p, i32 xa, i32 xb,
                        u16* values, std::uint8_t* taken) {
  PairFrames(rows, p, xa, xb, values, taken);
}

#else

// On other processors the answer is always no, and the block functions below exist only so that
// callers link; reaching one ends the program.
bool HasBlockVectorUnit() {
  return false;
}

void WholeBlockValuesAvx2(std::span<const RowSample>, const AbvSpreadPlanes&, i32, bool, u16*,
                          std::uint8_t*) {
  std::abort();
}

void HalfPairValuesAvx2(std::span<const RowSample>, const AbvSpreadPlanes&, i32, i32, u16*,
                        std::uint8_t*) {
  std::abort();
}

void CachedBlockValuesAvx2(std::span<const RowSample>, const QuotientRowPair*, i32, i32, bool, u16*,
                           std::uint8_t*) {
  std::abort();
}

void CachedPairValuesAvx2(std::span<const RowSample>, const QuotientRowPair*, i32, i32, i32, u16*,
                          std::uint8_t*) {
  std::abort();
}

#endif
