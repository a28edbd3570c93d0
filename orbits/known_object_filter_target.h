#pragma once
// What the known-object filter window's Update reaches: whether the Known Objects window is open,
// and a call that makes it apply the filter just saved to its list.

#include <functional>

struct KnownObjectFilterTarget {
  std::function<bool()> isOpen;
  std::function<void()> apply;
};
