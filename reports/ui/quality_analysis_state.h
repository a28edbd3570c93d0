#pragma once
// Where the list's quality analysis stands: the object under analysis and the count of finished
// objects.

#include <cstddef>
#include <string>

struct QualityAnalysisState {
  std::size_t next = 0;  // first record of the object to analyse next
  std::size_t first = 0;
  std::size_t last = 0;
  std::string trkSub;
  int finished = 0;
  int total = 0;
  bool done = false;
};
