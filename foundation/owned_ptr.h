#pragma once
// A move-only owning pointer for classes that hold many windows or parts by pointer. It does what
// std::unique_ptr<T> with the default deleter does, but its class instantiates in next to no
// time: a class with a hundred std::unique_ptr members costs every file that includes it more
// than a second of compile time.

#include <cstddef>
#include <memory>
#include <utility>

template <class T>
class OwnedPtr {
 public:
  OwnedPtr() = default;
  OwnedPtr(std::nullptr_t) {}
  template <class U>
  OwnedPtr(std::unique_ptr<U>&& owned) : ptr_(owned.release()) {}
  OwnedPtr(OwnedPtr&& other) noexcept : ptr_(other.release()) {}
  OwnedPtr(const OwnedPtr&) = delete;
  OwnedPtr& operator=(const OwnedPtr&) = delete;
  OwnedPtr& operator=(OwnedPtr&& other) noexcept {
    reset(other.release());
    return *this;
  }
  template <class U>
  OwnedPtr& operator=(std::unique_ptr<U>&& owned) {
    reset(owned.release());
    return *this;
  }
  OwnedPtr& operator=(std::nullptr_t) {
    reset();
    return *this;
  }
  // As std::unique_ptr's: the pointer is still set while the object is destroyed.
  ~OwnedPtr() {
    static_assert(sizeof(T) > 0, "OwnedPtr deletes an incomplete type");
    delete ptr_;
  }

  T* get() const { return ptr_; }
  T* operator->() const { return ptr_; }
  T& operator*() const { return *ptr_; }
  explicit operator bool() const { return ptr_ != nullptr; }
  friend bool operator==(const OwnedPtr& owned, std::nullptr_t) { return owned.ptr_ == nullptr; }

  T* release() { return std::exchange(ptr_, nullptr); }
  // As std::unique_ptr's: the new pointer is in place before the old object is destroyed.
  void reset(T* replacement = nullptr) {
    static_assert(sizeof(T) > 0, "OwnedPtr deletes an incomplete type");
    T* old = std::exchange(ptr_, replacement);
    delete old;
  }

 private:
  T* ptr_ = nullptr;
};
