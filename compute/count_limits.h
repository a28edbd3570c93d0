#pragma once
// The count map of op 1 through a per-pixel table: frame value v at a position counts when
// v > limit there, the largest value for which count threshold > (v - M) / S x 100 holds
// (the test is monotone in v, so the quotient never has to be formed per frame). Rows of the
// median stack that hold a 0 keep the op's decrement and read the median stack.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

struct CountLimits {
  std::int32_t width = 0, height = 0;
  std::uint16_t threshold = 0;
  const std::uint16_t* median = nullptr;  // the stacks it was built from
  const std::uint16_t* spread = nullptr;
  std::vector<std::uint16_t> limit;   // width x height
  std::vector<std::uint8_t> zeroRow;  // per row: the median row holds a 0

  // Sized for the set and marked as built from these stacks; the rows are filled apart.
  void Reset(std::int32_t w, std::int32_t h, std::uint16_t countThreshold,
             const std::uint16_t* medianStack, const std::uint16_t* spreadStack);
  bool BuiltFrom(std::int32_t w, std::int32_t h, std::uint16_t countThreshold,
                 const std::uint16_t* medianStack, const std::uint16_t* spreadStack) const;
  void FillRow(std::int32_t y);

  // Per frame and pixel 1 where the frame's value is above the limit there, so that a count
  // reads a byte a sample instead of a value and a limit. Held only for sets of at most
  // kMaxOverBytes pixel-frames; empty otherwise.
  static constexpr std::size_t kMaxOverBytes = std::size_t{1} << 29;
  std::vector<std::uint8_t> over;
  const std::uint16_t* overFrames = nullptr;
  std::int32_t overCount = 0;

  // Sized for these frames when they fit (false when not); the rows are filled apart, after
  // the limits' rows.
  bool ResetOver(const std::uint16_t* frames, std::int32_t count);
  bool OverBuiltFrom(const std::uint16_t* frames, std::int32_t count) const;
  void FillOverRow(std::int32_t y);
};

// The largest v that does not count at a pixel with median m > 0 and spread s.
std::uint16_t CountLimit(std::int32_t m, std::int32_t s, std::uint16_t countThreshold);

// The frames and sample offsets the count map is taken over.
struct CountFrames {
  const std::uint16_t* base = nullptr;
  std::int32_t count = 0;
  std::span<const std::int32_t> x0, y0;
};

// Count-map row y into out (width values), frame by frame in frame order.
void CountRowOverLimits(const CountLimits& limits, const CountFrames& frames, std::int32_t y,
                        std::uint16_t* out);
