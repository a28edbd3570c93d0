#pragma once
// The calling thread's pseudo-random generator behind every random pixel sample. Each thread
// starts with state 1; only the main dialog seeds its own thread.

#include <cstdint>

class ThreadRandom {
 public:
  static void Seed(std::uint32_t state);
  static std::uint32_t State();
  // 0 to 32767.
  static std::int32_t Draw();
};
