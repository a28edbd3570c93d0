#pragma once
// Work of a script's thread that runs on the main thread and returns its result.

#include <type_traits>

#include "platform/messages.h"

template <typename F>
auto OnMain(F work) {
  using R = decltype(work());
  if constexpr (std::is_void_v<R>) {
    platform::RunOnMainThread(work);
  } else {
    R result{};
    platform::RunOnMainThread([&] { result = work(); });
    return result;
  }
}
