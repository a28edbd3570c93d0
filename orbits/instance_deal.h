#pragma once
// Candidates dealt in turn to parallel Find_Orb instances, and their results merged back into
// candidate order.

#include <cstddef>
#include <vector>

// Candidate k goes to instance index of count (all of them when count is below 1).
inline bool DealtToInstance(std::size_t k, int count, int index) {
  return count < 1 || static_cast<int>(k % static_cast<std::size_t>(count)) == index;
}

// The first remaining entry of instance 0, then of 1, and so on cyclically, skipping the empty
// ones, until all are empty.
template <class T>
std::vector<T> MergeRoundRobin(std::vector<std::vector<T>> perInstance) {
  std::vector<T> out;
  std::vector<std::size_t> next(perInstance.size(), 0);
  for (bool any = true; any;) {
    any = false;
    for (std::size_t i = 0; i < perInstance.size(); ++i) {
      if (next[i] >= perInstance[i].size()) continue;
      out.push_back(std::move(perInstance[i][next[i]++]));
      any = true;
    }
  }
  return out;
}
