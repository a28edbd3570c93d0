#include "foundation/owned_ptr.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Records, as it is destroyed, what the slot that owned it holds then.
struct Watched {
  Watched(const OwnedPtr<Watched>& slot, std::vector<const Watched*>& seen)
      : slot(slot), seen(seen) {}
  ~Watched() { seen.push_back(slot.get()); }
  const OwnedPtr<Watched>& slot;
  std::vector<const Watched*>& seen;
};

TEST(OwnedPtrTest, DestroysItsObjectOnceAndSeesTheSlotAsStdUniquePtrDoes) {
  std::vector<const Watched*> seen;
  const Watched* second = nullptr;
  {
    OwnedPtr<Watched> slot;
    slot = std::make_unique<Watched>(slot, seen);
    const Watched* first = slot.get();
    slot.reset(new Watched(slot, seen));
    second = slot.get();
    // The first object is gone, and while it went the slot held its replacement already.
    ASSERT_EQ(seen, std::vector<const Watched*>{second});
    ASSERT_NE(first, second);
  }
  // The holder's end destroys the replacement, with the slot still naming it.
  EXPECT_EQ(seen, (std::vector<const Watched*>{second, second}));
}

TEST(OwnedPtrTest, HandsOwnershipOnWithoutDestroying) {
  std::vector<const Watched*> seen;
  OwnedPtr<Watched> slot;
  slot = std::make_unique<Watched>(slot, seen);
  OwnedPtr<Watched> moved(std::move(slot));
  EXPECT_FALSE(slot);
  EXPECT_TRUE(slot == nullptr);
  ASSERT_TRUE(moved);
  std::unique_ptr<Watched> released(moved.release());
  EXPECT_TRUE(moved == nullptr);
  EXPECT_TRUE(seen.empty());
  released.reset();
  EXPECT_EQ(seen.size(), 1u);
}

}  // namespace
