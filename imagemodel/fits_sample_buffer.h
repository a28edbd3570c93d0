#pragma once
// Room for the stored samples of a FITS data unit. A loader keeps one per thread and hands it to
// every reader it opens, so a set of frames allocates (and faults in) its samples once.

#include <cstddef>
#include <memory>
#include <span>

struct FitsSampleUnmap {
  std::size_t lead = 0;
  std::size_t length = 0;
  void operator()(unsigned char* data) const;
};

class FitsSampleBuffer {
 public:
  // At least bytes of room, the old contents gone; null when the memory cannot be had.
  unsigned char* Reserve(std::size_t bytes);
  // Memory of the caller's (kept alive by it) that Reserve hands out while it is large enough:
  // samples read there can become the pixels in place.
  void Lend(std::span<unsigned char> memory) { lent_ = memory; }
  void Free() { data_.reset(), capacity_ = 0; }
  std::size_t capacity() const { return capacity_; }
  // The buffer's own memory; null before the first Reserve that needed it.
  const unsigned char* Data() const { return data_.get(); }

 private:
  std::unique_ptr<unsigned char[], FitsSampleUnmap> data_;
  std::size_t capacity_ = 0;
  std::span<unsigned char> lent_;
};
