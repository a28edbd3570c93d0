#include "cluster/byte_budget.h"

#include <utility>

bool ByteBudget::Take(std::int64_t n) {
  std::int64_t now = used_.load();
  do {
    if (n > cap_ - now) return false;
  } while (!used_.compare_exchange_weak(now, now + n));
  return true;
}

BudgetHold::BudgetHold(BudgetHold&& other) noexcept
    : budget_(std::exchange(other.budget_, nullptr)), held_(std::exchange(other.held_, 0)) {}

BudgetHold& BudgetHold::operator=(BudgetHold&& other) noexcept {
  if (this != &other) {
    Release();
    budget_ = std::exchange(other.budget_, nullptr);
    held_ = std::exchange(other.held_, 0);
  }
  return *this;
}

bool BudgetHold::Add(std::int64_t n) {
  if (!budget_) return true;
  if (!budget_->Take(n)) return false;
  held_ += n;
  return true;
}

void BudgetHold::Release() {
  if (budget_) budget_->Give(held_);
  held_ = 0;
}
