#include "reports/observatory_list_edits.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <utility>
#include <vector>

int AppendObservatory(ObservatoryList& list, Observatory entry) {
  entry.uniqueId = list.nextId++;
  entry.selected = false;
  list.entries.push_back(std::move(entry));
  return list.entries.back().uniqueId;
}

int RemoveSelectedObservatories(ObservatoryList& list) {
  const bool hadActive = list.Active() != nullptr;
  std::vector<Observatory> kept;
  std::optional<std::size_t> remembered;  // in kept
  for (Observatory& entry : list.entries) {
    if (entry.selected) {
      if (!kept.empty()) remembered = kept.size() - 1;
      continue;
    }
    kept.push_back(std::move(entry));
  }
  const int removed = static_cast<int>(list.entries.size() - kept.size());
  list.entries = std::move(kept);
  if (hadActive && !list.Active()) {
    if (list.entries.empty()) {
      list.activeId = -1;
      return removed;
    }
    remembered = remembered.value_or(0);
    list.activeId = list.entries[*remembered].uniqueId;
  }
  if (remembered) list.entries[*remembered].selected = true;
  return removed;
}

namespace {

// order[i] is the original position of the entry now at place i.
void MoveOne(std::vector<std::size_t>& order, std::size_t original, MoveDirection direction) {
  const auto it = std::find(order.begin(), order.end(), original);
  if (it == order.end()) return;
  const auto at = static_cast<std::size_t>(it - order.begin());
  if (direction == MoveDirection::kUp) {
    if (at == 0)
      std::rotate(order.begin(), order.begin() + 1, order.end());
    else
      std::swap(order[at], order[at - 1]);
  } else {
    if (at + 1 == order.size())
      std::rotate(order.rbegin(), order.rbegin() + 1, order.rend());
    else
      std::swap(order[at], order[at + 1]);
  }
}

}  // namespace

void MoveObservatories(ObservatoryList& list, std::span<const std::size_t> positions,
                       MoveDirection direction) {
  std::vector<std::size_t> order(list.entries.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  if (direction == MoveDirection::kUp)
    for (std::size_t p : positions) MoveOne(order, p, direction);
  else
    for (auto it = positions.rbegin(); it != positions.rend(); ++it) MoveOne(order, *it, direction);
  std::vector<Observatory> moved;
  moved.reserve(order.size());
  for (std::size_t original : order) moved.push_back(std::move(list.entries[original]));
  list.entries = std::move(moved);
}
