// Reading a FITS file whose extension header runs over many blocks; the time should grow with
// the header's length, not with its square.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "imagemodel/fits_file.h"
#include "imagemodel/fits_test_files.h"

namespace {

using varnu::test::Append;
using varnu::test::FitsCardText;
using varnu::test::FitsHeaderBytes;

// The extension's only axis keyword in its first block is the block's last card, so every
// lookup of the other axis keywords runs to the end of what was read.
std::vector<unsigned char> LongHeaderFile(int blocks) {
  std::vector<std::string> cards = {FitsCardText("XTENSION", "'IMAGE   '"),
                                    FitsCardText("BITPIX", "16")};
  while (cards.size() < 35) cards.push_back(FitsCardText("K" + std::to_string(cards.size()), "1"));
  cards.push_back(FitsCardText("NAXIS2", "1"));
  while (cards.size() < 36 * static_cast<std::size_t>(blocks) - 3)
    cards.push_back(FitsCardText("HISTORY", ""));
  cards.push_back(FitsCardText("NAXIS", "2"));
  cards.push_back(FitsCardText("NAXIS1", "1"));
  std::vector<unsigned char> bytes = FitsHeaderBytes(
      {FitsCardText("SIMPLE", "T"), FitsCardText("NAXIS", "0"), FitsCardText("EXTEND", "T")});
  Append(bytes, FitsHeaderBytes(cards));
  bytes.resize(bytes.size() + 2880, 0);
  return bytes;
}

void BM_LongExtensionHeader(benchmark::State& state) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("varnu_header_bench_" + std::to_string(::getpid()));
  const std::vector<unsigned char> bytes = LongHeaderFile(static_cast<int>(state.range(0)));
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  for (auto _ : state) {
    FitsFile fits;
    if (!fits.Read(path.string(), false) || fits.extensions().size() != 1) {
      state.SkipWithError("header not read");
      break;
    }
    benchmark::DoNotOptimize(fits.extensions().data());
  }
  state.SetComplexityN(state.range(0));
  std::filesystem::remove(path);
}

}  // namespace

BENCHMARK(BM_LongExtensionHeader)
    ->ArgName("blocks")
    ->RangeMultiplier(4)
    ->Range(64, 4096)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
