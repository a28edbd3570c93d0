#pragma once
// The quotients (frame - median) / spread of whole frame rows, kept for the few rows a group of
// motions reads at once: a frame row's quotients do not depend on the motion, so the motions
// of a group stepping down the image together share each row once it is made.

#include <cstdint>
#include <vector>

class QuotientRows {
 public:
  // Rows of frames of width w; each frame keeps its last kRing rows.
  static constexpr std::int32_t kRing = 8;

  QuotientRows(std::int32_t frames, std::int32_t w);

  std::int32_t Frames() const { return frames_; }
  // Forgets every row: the planes may have changed.
  void Reset(const std::uint16_t* median, const std::uint16_t* spread);
  // The quotients of row b of frame k, whose pixels are r, made when the ring does not hold it;
  // 16 columns before the row and after it can be read.
  const float* Row(std::int32_t k, const std::uint16_t* r, std::int32_t b);

 private:
  void Make(const std::uint16_t* r, std::int32_t b, float* out) const;

  std::int32_t frames_, w_, stride_;
  const std::uint16_t* median_ = nullptr;
  const std::uint16_t* spread_ = nullptr;
  std::vector<float> rows_;
  std::vector<std::int32_t> tags_;  // the row each slot holds, -1 for none
};
