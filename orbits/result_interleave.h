#pragma once
// The records of several result blocks in one list: the first record of every block in block
// order, then the second, and so on; empty blocks are passed over.

#include <cstddef>
#include <iterator>
#include <vector>

template <typename Record>
void InterleaveBlocks(std::vector<std::vector<Record>>& blocks, std::vector<Record>& out) {
  for (std::size_t index = 0;; ++index) {
    bool any = false;
    for (auto& block : blocks) {
      if (index >= block.size()) continue;
      out.push_back(std::move(block[index]));
      any = true;
    }
    if (!any) return;
  }
}
