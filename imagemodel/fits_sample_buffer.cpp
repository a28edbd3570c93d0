#include "imagemodel/fits_sample_buffer.h"

#include <sys/mman.h>

#include <cstdint>

void FitsSampleUnmap::operator()(unsigned char* data) const {
  ::munmap(data - lead, length);
}

// A mapping of its own on huge pages where the system offers them: faulting in a frame's worth
// of small pages can cost more than reading the file.
unsigned char* FitsSampleBuffer::Reserve(std::size_t bytes) {
  if (bytes <= lent_.size()) return lent_.data();
  if (bytes <= capacity_ && data_) return data_.get();
  Free();
  constexpr std::size_t kHuge = std::size_t{2} << 20;
  const std::size_t length = bytes + kHuge;
  void* mapped =
      ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  auto* base = static_cast<unsigned char*>(mapped);
  const std::size_t lead = (kHuge - reinterpret_cast<std::uintptr_t>(base) % kHuge) % kHuge;
  ::madvise(base + lead, bytes, MADV_HUGEPAGE);
  data_ =
      std::unique_ptr<unsigned char[], FitsSampleUnmap>(base + lead, FitsSampleUnmap{lead, length});
  capacity_ = bytes;
  return data_.get();
}
