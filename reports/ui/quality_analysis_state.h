#pragma once
// Where the list's quality analysis stands: the object under analysis, the count of finished
// objects and the residual run of the current one.

#include <cstddef>
#include <string>
#include <thread>

#include "orbits/find_orb_handoffs.h"

struct QualityAnalysisState {
  std::size_t next = 0;  // first record of the object to analyse next
  std::size_t first = 0;
  std::size_t last = 0;
  std::string trkSub;
  int finished = 0;
  int total = 0;
  bool done = false;
  QualityAnalysisJob job;
  std::thread worker;

  void Join() {
    if (worker.joinable()) worker.join();
  }
  ~QualityAnalysisState() { Join(); }
};
