#pragma once
// Op 5 for one motion, a row at a time: a run calls Row for each of its rows, and several
// motions can take turns on the same rows, which their frames' pixels then serve from the cache.

#include <cstdint>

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

  void ShareQuotientRows(QuotientRows* quotients) { dense_.ShareQuotientRows(quotients); }

  // Writes output row y whole. Each row sets up the next one too and asks for the frame,
  // median and spread rows it reads first, which then arrive while this row is worked on.
  void Row(std::int32_t y);

 private:
  struct SetUp {
    SetUp(std::int32_t frames, std::int32_t w) : samples(frames), pass(w) {}
    Scratch<stack::RowSample, 128> samples;
    Scratch<std::uint8_t, 8192> pass;
    std::int32_t y = -1;
    int n = 0;
  };

  bool Inside(std::int32_t y) const;
  void Prepare(SetUp& row, std::int32_t y);
  void PixelByPixel(SetUp& row, std::uint16_t* o);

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
};
