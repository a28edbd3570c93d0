#include "compute/own_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "compute/calibration_detector_test_runs.h"
#include "compute/debayer_kernels.h"
#include "compute/detector_kernels.h"
#include "compute/filter_debayer_test_runs.h"
#include "compute/filter_kernels.h"
#include "compute/resample_kernels.h"

namespace {

using u16 = std::uint16_t;

constexpr int kW = 91, kH = 73;  // odd both ways
constexpr u16 kUntouched = 7;

// Calls body(job) with the run's arguments for each worker of a run.
using Runner = std::function<void(KernelBody, std::span<const KernelArg>)>;

// A body's argument list, in its order, and the outputs it writes.
struct Args {
  std::vector<KernelArg> list;
  std::vector<std::vector<u16>> outputs;

  void Mem(const void* p) {
    list.push_back({});
    list.back().host = const_cast<void*>(p);
  }
  // Memory for n outputs of one frame each, filled with kUntouched.
  void Outputs(int n) {
    outputs.assign(n, std::vector<u16>(static_cast<std::size_t>(kW) * kH, kUntouched));
    for (auto& o : outputs) Mem(o.data());
  }
  void Int(std::int32_t v) {
    list.push_back({});
    list.back().kind = ArgKind::Int;
    list.back().intValue = v;
  }
  void Float(float v) {
    list.push_back({});
    list.back().kind = ArgKind::Float;
    list.back().floatValue = v;
  }
  void Short(u16 v) {
    list.push_back({});
    list.back().kind = ArgKind::Short;
    list.back().shortValue = v;
  }
  std::vector<u16> Run(KernelBody body, const Runner& run) const {
    run(body, list);
    std::vector<u16> all;
    for (const auto& o : outputs) all.insert(all.end(), o.begin(), o.end());
    return all;
  }
};

struct BodyCase {
  std::string name;
  std::function<std::vector<u16>(const Runner&)> run;
};

std::vector<BodyCase> BodyCases() {
  const std::vector<u16> noise = filtertest::RandomFrames(1, kW, kH, 11);
  const std::vector<u16> sky = caltest::RandomSky(1, kW, kH, 3);
  const std::vector<float> taps = filtertest::Gaussian(3);
  const auto filter = [&](KernelBody body) {
    return [body, noise, taps](const Runner& run) {
      Args a;
      a.Mem(noise.data());
      a.Outputs(1);
      a.Int(kW), a.Int(kH), a.Int(2), a.Int(3);
      a.Mem(taps.data());
      return a.Run(body, run);
    };
  };
  const auto debayer = [&](KernelBody body) {
    return [body, noise](const Runner& run) {
      Args a;
      a.Mem(noise.data());
      a.Outputs(3);
      a.Int(kW), a.Int(kH), a.Int(1);
      return a.Run(body, run);
    };
  };
  return {
      {"row filter", filter(DownsampleRow2)},
      {"column filter", filter(DownsampleCol)},
      {"superpixel debayer", debayer(DebayerRgbSuperpixel)},
      {"bilinear debayer", debayer(DebayerRgbBilinear)},
      {"vng debayer", debayer(DebayerLumVng)},
      {"star detector",
       [sky](const Runner& run) {
         Args a;
         a.Mem(sky.data());
         a.Outputs(1);
         a.Float(1000.0f), a.Int(kW), a.Int(kH), a.Short(0);
         return a.Run(DetectorStarExtractor, run);
       }},
      {"bilinear registration",
       [noise](const Runner& run) {
         Args a;
         a.Mem(noise.data());
         a.Outputs(1);
         a.Int(kW), a.Int(kH), a.Int(40), a.Int(35);
         a.Float(1.25f), a.Float(-0.5f), a.Float(0.995f), a.Float(0.0998f);
         return a.Run(AlignRegBilinear, run);
       }},
  };
}

KernelJob Job(std::span<const KernelArg> args, int index, int count,
              std::atomic<std::int32_t>* next) {
  KernelJob job;
  job.args = args;
  job.width = kW, job.height = kH, job.frames = 1;
  job.threadIndex = index, job.threadCount = count;
  job.nextRow = next;
  return job;
}

// Every worker of a run on its own thread, all on one counter.
Runner Workers(int count) {
  return [count](KernelBody body, std::span<const KernelArg> args) {
    std::atomic<std::int32_t> next{0};
    std::vector<std::jthread> threads;
    for (int t = 0; t < count; ++t)
      threads.emplace_back([&, t] { body(Job(args, t, count, &next)); });
  };
}

}  // namespace

TEST(OwnRowsTest, FilterDebayerDetectorAndResampleOutputIsTheSameForAnyThreadCount) {
  for (const BodyCase& c : BodyCases()) {
    const std::vector<u16> single = c.run(Workers(1));
    ASSERT_GT(std::count_if(single.begin(), single.end(), [](u16 v) { return v != kUntouched; }), 0)
        << c.name;
    for (int threads : {3, 8})
      EXPECT_EQ(c.run(Workers(threads)), single) << c.name << " " << threads;
  }
}

// A worker that the others leave alone on the counter takes all their rows.
TEST(OwnRowsTest, OneWorkerOfThreeTakesEveryRowWhenTheOthersAreHeldBack) {
  for (const BodyCase& c : BodyCases()) {
    const std::vector<u16> single = c.run(Workers(1));
    const std::vector<u16> alone = c.run([](KernelBody body, std::span<const KernelArg> args) {
      std::atomic<std::int32_t> next{0};
      body(Job(args, 0, 3, &next));
    });
    EXPECT_EQ(alone, single) << c.name;
  }
}
