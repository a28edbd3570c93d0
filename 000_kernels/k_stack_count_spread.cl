// The count map: frames whose sample stands threshold hundredths of a spread above the median
// stack, less one for every frame that falls where the median stack is 0. A run of many motions
// over the same stacks marks each pixel-frame once (k_stack_count_spread_marks) and lets every
// motion gather the marks (k_stack_count_spread_gather).
#pragma OPENCL FP_CONTRACT OFF

// 2 where the median stack is 0, else whether the frame's value counts.
int count_mark(int v, int ref, ushort spread, float threshold) {
  if (ref == 0) return 2;
  const float z = (float)(v - ref) / (float)spread * 100.0f;
  return !(threshold > z);
}

int counted(int counter, int mark) {
  return mark == 2 ? max(counter - 1, 0) : counter + mark;
}

int inner_sample(int a, int b, int W, int H) {
  return a >= 2 && a <= W - 3 && b >= 2 && b <= H - 3;
}

__kernel void k_stack_count_spread(__global const ushort* frames, __global const ushort* median,
                                   __global const ushort* spread, __global ushort* out,
                                   __global const int* x0, __global const int* x1,
                                   __global const float* wx0, __global const float* wx1,
                                   __global const int* y0, __global const int* y1,
                                   __global const float* wy0, __global const float* wy1, int W,
                                   int H, ushort countThreshold) {
  const int x = get_global_id(0), y = get_global_id(1);
  if (x >= W || y >= H) return;
  const size_t plane = (size_t)W * H;
  const float threshold = (float)countThreshold;
  int counter = 0;
  for (int k = 0; k < REPLACE_WITH_LENGTH; ++k) {
    const int a = x + x0[k], b = y + y0[k];
    if (!inner_sample(a, b, W, H)) continue;
    const size_t at = (size_t)b * W + a;
    counter =
        counted(counter, count_mark(frames[k * plane + at], median[at], spread[at], threshold));
  }
  out[(size_t)y * W + x] = (ushort)min(counter, 65535);
}

// Per pixel and frame: 2 where the median stack is 0, else 1 where the frame's value is above
// the limit, the largest value that does not count there.
__kernel void k_stack_count_spread_marks(__global const ushort* frames,
                                         __global const ushort* median,
                                         __global const ushort* limit, __global uchar* marks, int W,
                                         int H) {
  const int x = get_global_id(0), y = get_global_id(1);
  if (x >= W || y >= H) return;
  const size_t plane = (size_t)W * H, at = (size_t)y * W + x;
  const int zero = median[at] == 0;
  const ushort bound = limit[at];
  for (int k = 0; k < REPLACE_WITH_LENGTH; ++k)
    marks[k * plane + at] = zero ? 2 : frames[k * plane + at] > bound;
}

__kernel void k_stack_count_spread_gather(__global const uchar* marks, __global ushort* out,
                                          __global const int* x0, __global const int* x1,
                                          __global const float* wx0, __global const float* wx1,
                                          __global const int* y0, __global const int* y1,
                                          __global const float* wy0, __global const float* wy1,
                                          int W, int H) {
  const int x = get_global_id(0), y = get_global_id(1);
  if (x >= W || y >= H) return;
  const size_t plane = (size_t)W * H;
  int counter = 0;
  for (int k = 0; k < REPLACE_WITH_LENGTH; ++k) {
    const int b = y + y0[k];
    if (b < 2 || b > H - 3) continue;
    const int a = x + x0[k];
    // A mark of 0 leaves the counter as it is.
    const int mark = a >= 2 && a <= W - 3 ? marks[k * plane + (size_t)b * W + a] : 0;
    counter = counted(counter, mark);
  }
  out[(size_t)y * W + x] = (ushort)min(counter, 65535);
}
