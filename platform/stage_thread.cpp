#include "platform/stage_thread.h"

#include "platform/messages.h"

void StageThread::Start(std::function<void()> body) {
  Join();
  busy_ = true;
  thread_ = std::thread([this, body = std::move(body)] {
    body();
    busy_ = false;
  });
}

void StageThread::WaitUntilIdle() const {
  platform::WaitUntil([this] { return !busy_.load(); });
}

void StageThread::Join() {
  if (!thread_.joinable()) return;
  if (thread_.get_id() == std::this_thread::get_id()) {
    thread_.detach();  // a stage that starts its own successor
    return;
  }
  platform::WaitUntil([this] { return !busy_.load(); });
  thread_.join();
}
