#include "compute/compute_engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compute/test_image_set.h"
#include "platform/messages.h"

namespace {

class Recorder : public platform::MessageTarget {
 public:
  platform::LRESULT HandleMessage(platform::Message& m) override {
    texts.push_back(m.text.value_or(""));
    kinds.push_back(m.lParam);
    return 0;
  }
  std::vector<std::string> texts;
  std::vector<platform::LPARAM> kinds;
};

TestImageSet FrameValueSet(int frames = 3) {
  return TestImageSet(frames, 24, 24, [](int k, int, int) { return std::uint16_t(10 * (k + 1)); });
}

}  // namespace

TEST(ComputeEngineTest, BuffersAreFoundByIdAndHoldCopies) {
  TestImageSet set = FrameValueSet();
  ComputeEngine& e = set.engine;
  EXPECT_EQ(e.GetBuffer(9, false), nullptr);
  EXPECT_EQ(e.GetBuffer(9, false), nullptr);

  std::vector<std::uint16_t> data(24 * 24, 7);
  ComputeBuffer* b = e.GetBuffer(9, true, data);
  data[0] = 99;
  EXPECT_EQ(b->Pixels()[0], 7);
  EXPECT_EQ(b->ByteSize(), 24u * 24 * 2);
  EXPECT_EQ(e.GetBuffer(9, true), b);
  EXPECT_EQ(e.SetBuffer(9, data), b);
  EXPECT_EQ(b->Pixels()[0], 99);
  EXPECT_EQ(e.GetClearedBuffer(9), b);
  EXPECT_EQ(b->Pixels()[0], 0);
  EXPECT_EQ(e.GetBuffer(10, true)->Pixels()[5], 0);

  std::vector<std::uint16_t> mine(24 * 24, 5);
  ComputeBuffer* borrowed = e.BorrowBuffer(24, mine);
  EXPECT_TRUE(borrowed->Borrowed());
  EXPECT_EQ(borrowed->Data(), mine.data());
  e.Release();
  EXPECT_EQ(e.GetBuffer(9, false), nullptr);
  EXPECT_EQ(mine[3], 5);
}

TEST(ComputeEngineTest, MedianAndSpreadStacksAreComputedOnceOverAllFrames) {
  TestImageSet set = FrameValueSet();
  ComputeEngine& e = set.engine;
  const std::vector<std::int32_t> callerMask = {1, 0, 0};
  e.SetFrameMask(callerMask);
  ComputeBuffer* median = e.GetMedianBuffer();
  ASSERT_NE(median, nullptr);
  EXPECT_EQ(set.Out(3, 5, 5), 20);
  EXPECT_EQ(std::vector<std::int32_t>(e.FrameMask().begin(), e.FrameMask().end()), callerMask);

  set.device.Frames()[0] = 1000;
  EXPECT_EQ(e.GetMedianBuffer(), median);
  EXPECT_EQ(set.Out(3, 0, 0), 20);

  ASSERT_NE(e.GetSpreadBuffer(), nullptr);
  EXPECT_EQ(std::vector<std::int32_t>(e.FrameMask().begin(), e.FrameMask().end()), callerMask);
  EXPECT_EQ(set.Out(14, 5, 5), 20);  // 3x3 values 10,10,20,20,30,30: ranks 1 and 4
}

TEST(ComputeEngineTest, ErrorsReachTheOwnerWindowWithKindSeven) {
  TestImageSet set = FrameValueSet();
  ComputeEngine& e = set.engine;
  ComputeBuffer* out = e.GetBuffer(2, true);
  out->Pixels()[0] = 42;

  e.SetOpId(49);
  e.AddBufferArg(out);
  e.Run();
  EXPECT_EQ(e.ErrorCode(), 5);  // no owner: silent
  EXPECT_EQ(out->Pixels()[0], 42);

  Recorder recorder;
  const platform::WindowHandle owner = platform::RegisterTarget(&recorder);
  e.SetOwnerWindow(owner);
  struct Case {
    RunMode mode;
    int op;
    int code;
  };
  for (Case c : {Case{RunMode::Cpu, 49, 5}, Case{RunMode::Device, 2, 1}}) {
    e.SetRunMode(c.mode);
    e.SetOpId(c.op);
    e.Run();
    EXPECT_EQ(e.ErrorCode(), c.code);
  }
  platform::UnregisterTarget(owner);
  ASSERT_EQ(recorder.texts.size(), 2u);
  EXPECT_EQ(recorder.texts[0], "Requested CPU kernel not found");
  EXPECT_EQ(recorder.texts[1], "OpenCL kernel load failure");
  EXPECT_EQ(recorder.kinds[0], 7);
  EXPECT_EQ(ComputeEngine::ErrorText(3),
            "clEnqueueNDRangeKernel(...) failed...possibly exhausted GPU memory.");
  EXPECT_EQ(ComputeEngine::ErrorText(17), "Unknown error");
}

TEST(ComputeEngineTest, SetUpsAppendArgumentsAndClearThemAfterTheRun) {
  TestImageSet set = FrameValueSet(2);
  ComputeEngine& e = set.engine;
  e.Params().regionMode = 2;
  e.Params().saturationLevel = 700;
  e.Params().flag = 1;
  e.SetOpId(49);  // a set-up sets its own op id
  e.RunStackMedianAbvSpread(30, false, true);
  EXPECT_EQ(e.OpId(), 5);
  EXPECT_FALSE(e.ReadBack());
  EXPECT_TRUE(e.Args().empty());
  EXPECT_NE(e.GetBuffer(6, false), nullptr);
  EXPECT_NE(e.GetBuffer(30, false), nullptr);

  // Op 0 has no set-up: a caller appends its arguments in the table's order.
  ComputeBuffer* ref = e.SetBuffer(40, std::vector<std::uint16_t>(24 * 24, 15));
  ComputeBuffer* out = e.GetBuffer(41, true);
  MotionArrays& m = e.CreateMotionArrays();
  m.SetWhole(0, 0, 0);
  m.SetWhole(1, 0, 0);
  e.SetOpId(0);
  e.AddFramesArg();
  e.AddBufferArg(ref);
  e.AddBufferArg(out);
  e.AddMotionArgs(m);
  e.AddIntArg(24);
  e.AddIntArg(24);
  e.AddShortArg(1000);
  e.AddShortArg(5);
  ASSERT_EQ(e.Args().size(), 15u);
  EXPECT_EQ(e.Args()[13].kind, ArgKind::Short);
  e.Run();
  e.ClearArgs();
  EXPECT_EQ(e.ErrorCode(), 0);
  EXPECT_EQ(set.Out(41, 5, 5), 1);  // frame values 10 and 20 against 15 + 5
  EXPECT_EQ(set.Out(41, 0, 5), 0);  // not an inner position
}

// A count below one is no reason to skip the op and report success.
TEST(ComputeEngineTest, AThreadCountBelowOneRunsOneWorker) {
  for (const std::int32_t count : {0, -3}) {
    TestImageSet set = FrameValueSet();
    set.engine.SetCpuThreadCount(count);
    set.engine.GetBuffer(1, true)->Pixels()[0] = 3;
    set.engine.RunStackMaxZero(1);
    EXPECT_EQ(set.Out(1, 0, 0), 30) << count;
    EXPECT_EQ(set.Out(1, 23, 23), 30) << count;
  }
}
