#pragma once
// Op 5 on whole rows: for each block of columns from a pixel that passes the region test, every
// frame's values at once, then the median down the frames of each passing column.

#include <cstdint>
#include <span>

#include "compute/abv_spread_block_avx2.h"
#include "compute/cpu_scratch.h"
#include "compute/sorting_network.h"
#include "compute/stack_common.h"

class QuotientRows;

class AbvSpreadRows {
 public:
  static constexpr std::int32_t kBlock = kNetworkColumns, kMaxFrames = 128;
  // The vector unit's 16-bit column numbers.
  static constexpr std::int32_t kMaxSharedWidth = 32000;

  AbvSpreadRows(const std::uint16_t* median, const std::uint16_t* spread, std::int32_t w);

  // Rows where many columns pass take each frame row's quotients from quotients, whole rows
  // that other motions stepping with this one share; nullptr makes every block its own.
  void ShareQuotientRows(QuotientRows* quotients) { quotients_ = quotients; }

  // Writes the passing columns first to last of out; false (nothing written) for a row it
  // leaves to the per-pixel rule: too many frames, or a frame sampled more than two pixels
  // past its first row or column.
  bool operator()(std::span<const stack::RowSample> rows, std::int32_t first, std::int32_t last,
                  const std::uint8_t* pass, std::uint16_t* out);
  // Asks the cache for the lower sample rows (frame, median and spread) that a later call with
  // these arguments reads, over every column from its first passing one to its last: the upper
  // rows are the row before's lower ones.
  void Prefetch(std::span<const stack::RowSample> rows, std::int32_t first, std::int32_t last,
                const std::uint8_t* pass) const;

 private:
  bool Takes(std::span<const stack::RowSample> rows, std::int32_t first, std::int32_t last) const;
  // Whether the row's blocks read shared quotient rows.
  bool Shares(std::int32_t first, std::int32_t last, const std::uint8_t* pass) const;
  void FetchQuotientRows(std::span<const stack::RowSample> rows);
  void BlockValues(std::span<const stack::RowSample> rows, std::int32_t x0, std::int32_t x1);
  void Block(std::span<const stack::RowSample> rows, std::int32_t x0, std::int32_t x1,
             const std::uint8_t* pass, std::uint16_t* out);
  // Two blocks of at most 8 columns (xa to xa1, xb to xb1) in the lanes of one.
  void PairBlock(std::span<const stack::RowSample> rows, std::int32_t xa, std::int32_t xa1,
                 std::int32_t xb, std::int32_t xb1, const std::uint8_t* pass, std::uint16_t* out);
  void Medians(int frames, std::int32_t x0, std::int32_t x1, const std::uint8_t* pass,
               std::uint16_t* out);
  void SortNetwork(int frames);
  // out[x] for the passing columns x0 to x1 of lanes lane0 on.
  void NetworkMedians(std::int32_t x0, std::int32_t x1, int lane0, const std::uint8_t* pass,
                      std::uint16_t* out);

  const std::uint16_t* median_;
  const std::uint16_t* spread_;
  std::int32_t w_;
  int networkInputs_ = 0, comparators_ = 0;
  Scratch<Comparator, kMaxComparators> network_;
  Scratch<std::uint16_t, kBlock * kMaxFrames> values_;
  Scratch<std::uint16_t, kMaxFrames> column_;
  std::uint8_t taken_[kBlock];
  bool vectorUnit_;
  QuotientRows* quotients_ = nullptr;
  bool shared_ = false;     // the row's blocks read quotientRows_
  bool unitSteps_ = false;  // and every frame's columns step by one
  Scratch<QuotientRowPair, kMaxFrames> quotientRows_;
};
