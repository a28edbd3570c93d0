#include "platform/memory_headroom.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

namespace platform {
namespace {

// Pages of the whole address space and of data plus stack, from /proc/self/statm.
void CurrentPages(std::uint64_t& total, std::uint64_t& data) {
  std::ifstream statm("/proc/self/statm");
  std::uint64_t resident = 0, shared = 0, text = 0, library = 0;
  total = data = 0;
  statm >> total >> resident >> shared >> text >> library >> data;
}

std::uint64_t LimitLeft(int resource, std::uint64_t usedBytes) {
  rlimit limit{};
  if (::getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return UINT64_MAX;
  return limit.rlim_cur > usedBytes ? limit.rlim_cur - usedBytes : 0;
}

}  // namespace

std::uint64_t MemoryHeadroomBytes() {
  const long pageSize = ::sysconf(_SC_PAGESIZE);
  const long physicalPages = ::sysconf(_SC_PHYS_PAGES);
  const std::uint64_t page = pageSize > 0 ? static_cast<std::uint64_t>(pageSize) : 4096;
  std::uint64_t headroom =
      physicalPages > 0 ? static_cast<std::uint64_t>(physicalPages) * page : UINT64_MAX;
  std::uint64_t total = 0, data = 0;
  CurrentPages(total, data);
  headroom = std::min(headroom, LimitLeft(RLIMIT_AS, total * page));
  return std::min(headroom, LimitLeft(RLIMIT_DATA, data * page));
}

}  // namespace platform
