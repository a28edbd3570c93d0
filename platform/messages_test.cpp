#include "platform/messages.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <thread>

namespace {

struct Recorder : platform::MessageTarget {
  std::vector<platform::Message> seen;
  platform::LRESULT HandleMessage(platform::Message& m) override {
    seen.push_back(m);
    return static_cast<platform::LRESULT>(m.wParam) * 2;
  }
};

TEST(Messages, SendFromWorkerRunsOnMainThreadAndReturnsResult) {
  Recorder r;
  auto h = platform::RegisterTarget(&r);
  platform::LRESULT result = 0;
  std::thread worker(
      [&] { result = platform::SendMessage(h, platform::MakeTextMessage(32793, "line", 21, 32)); });
  while (r.seen.empty()) QCoreApplication::processEvents();
  worker.join();
  EXPECT_EQ(result, 42);
  ASSERT_EQ(r.seen.size(), 1u);
  EXPECT_EQ(*r.seen[0].text, "line");
  platform::UnregisterTarget(h);
}

TEST(Messages, PostIsQueuedAndDroppedForAWindowGoneBeforeDelivery) {
  Recorder r;
  auto h = platform::RegisterTarget(&r);
  EXPECT_TRUE(platform::PostMessage(h, platform::MakeMessage(32850, 3)));
  EXPECT_TRUE(r.seen.empty());
  QCoreApplication::processEvents();
  EXPECT_EQ(r.seen.size(), 1u);
  EXPECT_TRUE(platform::PostMessage(h, platform::MakeMessage(32850, 4)));
  platform::UnregisterTarget(h);
  QCoreApplication::processEvents();
  EXPECT_EQ(r.seen.size(), 1u);
  EXPECT_FALSE(platform::PostMessage(h, platform::MakeMessage(1)));
  EXPECT_EQ(platform::SendMessage(h, platform::MakeMessage(1, 5)), 0);
}

}  // namespace
