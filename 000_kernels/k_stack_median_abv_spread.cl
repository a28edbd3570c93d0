// Median along the motion of 100 times the bilinear weighting of (frame - median) / spread. A
// run of many motions over the same stacks makes every pixel-frame's quotient once
// (k_stack_median_abv_spread_quotients) and lets each motion gather them
// (k_stack_median_abv_spread_gather).
#pragma OPENCL FP_CONTRACT OFF

#include "shared/scratch_memory.cl"

#include "shared/select_rank.cl"

ushort median_of(SCRATCH ushort* v, int n) {
  return n == 0 ? 0 : select_rank(v, n, n / 2);
}

#include "shared/region_test.cl"

#include "shared/saturate_sample.cl"

float quotient_of(__global const ushort* r, __global const ushort* median,
                  __global const ushort* spread, size_t row, int c) {
  return (float)((int)r[c] - (int)median[row + c]) / (float)spread[row + c];
}

// The median at (x, y) over the frames whose raw value at the sample position is above 1; the
// quotients come from the quotient planes when given, else from the frames and the stacks.
ushort abv_spread_at(__global const ushort* frames, __global const float* quotients,
                     __global const ushort* median, __global const ushort* spread,
                     __global const int* mask, __global const int* x0, __global const int* x1,
                     __global const float* wx0, __global const float* wx1, __global const int* y0,
                     __global const int* y1, __global const float* wy0, __global const float* wy1,
                     int W, int H, int x, int y, SCRATCH ushort* scratch) {
  const size_t plane = (size_t)W * H;
  int n = 0;
  for (int k = 0; k < REPLACE_WITH_LENGTH; ++k) {
    if (mask[k] == 0) continue;
    const int b = y + y0[k], a = x + x0[k];
    if (b < 2 || b > H - 3 || a < 2 || a > W - 3) continue;
    const int b1 = y + y1[k], a1 = x + x1[k];
    const size_t at0 = (size_t)b * W, at1 = (size_t)b1 * W;
    __global const ushort* r0 = frames + k * plane + at0;
    __global const ushort* r1 = frames + k * plane + at1;
    if (r0[a] <= 1) continue;
    const float wA = wx1[k] * wy0[k], wB = wx0[k] * wy0[k];
    const float wC = wx0[k] * wy1[k], wD = wx1[k] * wy1[k];
    float q0, q1, q2, q3;
    if (quotients) {
      __global const float* p0 = quotients + k * plane + at0;
      __global const float* p1 = quotients + k * plane + at1;
      q0 = p0[a1], q1 = p0[a], q2 = p1[a], q3 = p1[a1];
    } else {
      q0 = quotient_of(r0, median, spread, at0, a1), q1 = quotient_of(r0, median, spread, at0, a);
      q2 = quotient_of(r1, median, spread, at1, a), q3 = quotient_of(r1, median, spread, at1, a1);
    }
    scratch[n++] = saturate_sample(100.0f * (wA * q0 + wB * q1 + wC * q2 + wD * q3));
  }
  return median_of(scratch, n);
}

__kernel void k_stack_median_abv_spread(__global const ushort* frames,
                                        __global const ushort* median,
                                        __global const ushort* spread, __global ushort* out,
                                        __global const ushort* counts, __global const int* mask,
                                        __global const int* x0, __global const int* x1,
                                        __global const float* wx0, __global const float* wx1,
                                        __global const int* y0, __global const int* y1,
                                        __global const float* wy0, __global const float* wy1, int W,
                                        int H, int region, ushort saturation, ushort flag) {
  COMMENT_PRIVATE ushort scratch[REPLACE_WITH_LENGTH];
  COMMENT_LOCAL __local ushort pool[REPLACE_WITH_LOCAL_WORK_SIZE * REPLACE_WITH_LENGTH];
  COMMENT_LOCAL __local ushort* scratch = pool + get_local_id(0) * REPLACE_WITH_LENGTH;
  const int x = get_global_id(0), y = get_global_id(1);
  if (x >= W || y >= H) return;
  const size_t at = (size_t)y * W + x;
  if (in_border(x, y, W, H) || !passes_region(counts, W, x, y, region)) {
    out[at] = 0;
    return;
  }
  out[at] = abv_spread_at(frames, 0, median, spread, mask, x0, x1, wx0, wx1, y0, y1, wy0, wy1, W, H,
                          x, y, scratch);
}

// Per pixel and frame: the quotient (frame - median) / spread.
__kernel void k_stack_median_abv_spread_quotients(__global const ushort* frames,
                                                  __global const ushort* median,
                                                  __global const ushort* spread,
                                                  __global float* quotients, int W, int H) {
  const int x = get_global_id(0), y = get_global_id(1);
  if (x >= W || y >= H) return;
  const size_t plane = (size_t)W * H, row = (size_t)y * W;
  for (int k = 0; k < REPLACE_WITH_LENGTH; ++k)
    quotients[k * plane + row + x] = quotient_of(frames + k * plane + row, median, spread, row, x);
}

// Op 5 over the quotient planes, with op 5's arguments but the planes in place of the stacks.
__kernel void k_stack_median_abv_spread_gather(
    __global const ushort* frames, __global const float* quotients, __global ushort* out,
    __global const ushort* counts, __global const int* mask, __global const int* x0,
    __global const int* x1, __global const float* wx0, __global const float* wx1,
    __global const int* y0, __global const int* y1, __global const float* wy0,
    __global const float* wy1, int W, int H, int region) {
  COMMENT_PRIVATE ushort scratch[REPLACE_WITH_LENGTH];
  COMMENT_LOCAL __local ushort pool[REPLACE_WITH_LOCAL_WORK_SIZE * REPLACE_WITH_LENGTH];
  COMMENT_LOCAL __local ushort* scratch = pool + get_local_id(0) * REPLACE_WITH_LENGTH;
  const int x = get_global_id(0), y = get_global_id(1);
  if (x >= W || y >= H) return;
  const size_t at = (size_t)y * W + x;
  if (in_border(x, y, W, H) || !passes_region(counts, W, x, y, region)) {
    out[at] = 0;
    return;
  }
  out[at] = abv_spread_at(frames, quotients, 0, 0, mask, x0, x1, wx0, wx1, y0, y1, wy0, wy1, W, H,
                          x, y, scratch);
}
