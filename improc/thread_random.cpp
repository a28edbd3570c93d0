/*
 * Steps a per-thread linear congruential state, wrapping at 32 bits, and returns bits 16 to 30;
 * from state 1 the first draw is 41.
 */
#include "improc/thread_random.h"

namespace {
thread_local std::uint32_t threadState = 1;
}

void ThreadRandom::Seed(std::uint32_t state) {
  threadState = state;
}

std::uint32_t ThreadRandom::State() {
  return threadState;
}

std::int32_t ThreadRandom::Draw() {
  threadState = threadState * 214013u + 2531011u;
  return static_cast<std::int32_t>((threadState >> 16) & 0x7FFF);
}
