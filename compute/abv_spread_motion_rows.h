#pragma once
// Op 5 for one motion, a row at a time: a run calls Row for each of its rows, and several
// motions can take turns on the same rows, which their frames' pixels then serve from the cache.

#include <cstdint>
#include <span>

#include "compute/abv_spread_rows.h"
#include "compute/cpu_scratch.h"
#include "compute/image_rows.h"
#include "compute/stack_common.h"

// What op 5 reads besides a motion and its count map.
struct AbvSpreadInput {
  stack::Frames frames;
  const std::uint16_t* median = nullptr;
  const std::uint16_t* spread = nullptr;
  const std::int32_t* mask = nullptr;
  std::int32_t regionMode = 0;
};

class AbvSpreadMotionRows {
 public:
  AbvSpreadMotionRows(const AbvSpreadInput& in, const stack::Motion& motion,
                      const std::uint16_t* counts, std::uint16_t* out);
  // Count map and output held whole or as rings; a ring of counts holds rows y - 2 to y + 3
  // when row y is made.
  AbvSpreadMotionRows(const AbvSpreadInput& in, const stack::Motion& motion,
                      const ImageRows<const std::uint16_t>& counts,
                      const ImageRows<std::uint16_t>& out);

  void ShareQuotientRows(QuotientRows* quotients, bool group) {
    dense_.ShareQuotientRows(quotients, group);
  }

  // With a threshold above 0, a row may leave at 0 the medians of passing pixels that cannot
  // reach it, until Mend; skipped, a ring of at least 8 rows, marks them.
  void SkipMediansBelow(std::uint16_t threshold, const ImageRows<std::uint8_t>& skipped);

  // Writes output row y whole. Each row sets up the next one too and asks for the frame,
  // median and spread rows it reads first, which then arrive while this row is worked on.
  void Row(std::int32_t y);
  // Once rows y + 1 and y + 2 are written: gives the medians left out of row y their values
  // within 2 pixels of a pixel whose count is at least half the frames and whose value reaches
  // the threshold (the detector's centres read those exactly; elsewhere a value below the
  // threshold that reads 0 changes no detection).
  void Mend(std::int32_t y);

 private:
  struct SetUp {
    SetUp(std::int32_t frames, std::int32_t w) : samples(frames), pass(w) {}
    Scratch<stack::RowSample, 128> samples;
    Scratch<std::uint8_t, 8192> pass;
    std::int32_t y = -1;
    int n = 0;
  };

  bool Inside(std::int32_t y) const;
  // Row y into o; false when no value there reaches the threshold.
  bool Write(std::int32_t y, std::uint16_t* o, std::uint8_t* skipped);
  void Prepare(SetUp& row, std::int32_t y);
  void PixelByPixel(SetUp& row, std::uint16_t* o);
  std::uint16_t Pixel(std::span<const stack::RowSample> samples, std::int32_t x);
  bool NearCentre(std::int32_t x, std::int32_t y) const;
  static constexpr std::int32_t kSkipRing = 8;

  const AbvSpreadInput& in_;
  const stack::Motion motion_;
  const ImageRows<const std::uint16_t> counts_;
  const ImageRows<std::uint16_t> out_;
  std::int32_t first_, last_;
  AbvSpreadRows dense_;
  Scratch<std::uint16_t, 256> scratch_;
  Scratch<std::uint16_t, 8192> colMax_;
  SetUp rows_[2];
  int current_ = 0;
  std::uint16_t reach_ = 0;
  ImageRows<std::uint8_t> skipped_;
  bool anySkipped_[kSkipRing] = {}, reaches_[kSkipRing] = {};
  Scratch<stack::RowSample, 128> mend_;
};
