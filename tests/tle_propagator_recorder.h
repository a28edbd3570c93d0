#pragma once
// A TLE propagator that records what the other tools ask of it, one line per call.

#include <string>
#include <vector>

#include "satellites/sat_entry.h"
#include "satellites/tle_propagator_port.h"

namespace varnu::test {

class TlePropagatorRecorder : public TlePropagatorPort {
 public:
  // Calls name an entry by line 1 of its TLE block.
  std::vector<std::string> calls;
  bool requestWritable = true;

  void AddTLE(const SatEntry* source) override {
    calls.push_back("add " + std::string(source ? TleBlockLine(*source, 1) : "(text box)"));
  }
  bool WriteRequestTle(const SatEntry& source) override {
    calls.push_back("request " + std::string(TleBlockLine(source, 1)));
    return requestWritable;
  }
  void StartPropagation(int target, bool fastFollow) override {
    calls.push_back("run " + std::to_string(target) + (fastFollow ? " fast follow" : ""));
  }
  void RedrawList() override { calls.push_back("redraw"); }
};

}  // namespace varnu::test
