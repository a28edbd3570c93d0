#pragma once
// The designations automatic track observations carry: a provisional designation only in a
// form the reports accept as is, and consecutive "TRnnnn" track names.

#include <cstdint>
#include <string>
#include <string_view>

// provID when it reads "yyyy ..." or "X/yyyy ..." (at least 6 and 8 characters), else empty.
std::string AutomaticProvisionalId(std::string_view provID);

// "TR%04i" names counting up from a start; the default start is random below 10000. The owner
// keeps one for the life of the program.
class TrkSubCounter {
 public:
  TrkSubCounter();
  explicit TrkSubCounter(std::int32_t start) : next_(start) {}
  std::string Next();

 private:
  std::int32_t next_ = 0;
};
