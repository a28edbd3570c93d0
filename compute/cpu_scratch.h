#pragma once
// Per-worker scratch of a CPU body: on the stack for the usual sizes, so that a run allocates
// nothing.

#include <array>
#include <cstddef>
#include <span>
#include <vector>

// n values of scratch, on the stack up to N of them and on the heap past that.
template <class T, std::size_t N>
class Scratch {
 public:
  explicit Scratch(std::size_t n) {
    if (n > N) heap_.resize(n);
    data_ = n > N ? heap_.data() : local_.data();
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  T* data() { return data_; }
  T& operator[](std::size_t i) { return data_[i]; }
  std::span<T> first(std::size_t n) { return {data_, n}; }

 private:
  std::array<T, N> local_;
  std::vector<T> heap_;
  T* data_ = nullptr;
};
