#pragma once
// Held by a measurement while its thread reads the main dialog's catalog stars: the dialog
// starts no catalog load until every lease has been released.

#include <atomic>
#include <cstdint>

class CatalogReadLease {
 public:
  explicit CatalogReadLease(std::atomic<std::int32_t>& readers) : readers_(&readers) {
    ++*readers_;
  }
  ~CatalogReadLease() { Release(); }
  CatalogReadLease(CatalogReadLease&& other) noexcept : readers_(other.readers_) {
    other.readers_ = nullptr;
  }
  CatalogReadLease(const CatalogReadLease&) = delete;
  CatalogReadLease& operator=(const CatalogReadLease&) = delete;
  CatalogReadLease& operator=(CatalogReadLease&&) = delete;

  void Release() {
    if (readers_) --*readers_;
    readers_ = nullptr;
  }

 private:
  std::atomic<std::int32_t>* readers_;
};
