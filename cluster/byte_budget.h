#pragma once
// Bytes held by the messages being received, shared by a node's connections under one cap, and
// a connection's share of them that goes back when the message is done with.

#include <atomic>
#include <cstdint>

class ByteBudget {
 public:
  explicit ByteBudget(std::int64_t cap) : cap_(cap) {}
  // False, taking nothing, when n more would pass the cap.
  bool Take(std::int64_t n);
  void Give(std::int64_t n) { used_ -= n; }
  std::int64_t used() const { return used_; }

 private:
  const std::int64_t cap_;
  std::atomic<std::int64_t> used_{0};
};

class BudgetHold {
 public:
  BudgetHold() = default;
  explicit BudgetHold(ByteBudget* budget) : budget_(budget) {}
  ~BudgetHold() { Release(); }
  BudgetHold(BudgetHold&& other) noexcept;
  BudgetHold& operator=(BudgetHold&& other) noexcept;
  BudgetHold(const BudgetHold&) = delete;
  BudgetHold& operator=(const BudgetHold&) = delete;

  // Always true without a budget.
  bool Add(std::int64_t n);
  void Release();

 private:
  ByteBudget* budget_ = nullptr;
  std::int64_t held_ = 0;
};
