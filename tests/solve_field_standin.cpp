// Stands in for solve-field in tests: reads the xy list it is given and writes what solve-field
// writes for a solved field (<dir>/<out>.solved and a TAN header in <dir>/<out>.wcs) when the
// list holds at least three stars. The first star's X and Y become CRVAL1 and CRVAL2, so each
// list gets its own solution. A first star of flux 666 makes it hang until it is killed; one of
// 555 makes it end unsolved as solve-field does at its CPU time limit; one of 444 makes it wait,
// before it solves, until another run of a 444 list waits beside it in the same request; one of
// 333 solves only when solve-field would uniformize the list.
// Its arguments go to <dir>/standin_args.txt, one a line.

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "foundation/binary_io.h"
#include "solve_service/xy_list.h"

namespace {

std::string Card(const std::string& keyword, const std::string& value) {
  std::string card = keyword;
  card.resize(8, ' ');
  card += "= " + std::string(value.size() < 20 ? 20 - value.size() : 0, ' ') + value;
  card.resize(80, ' ');
  return card;
}

std::string Real(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10G", value);
  return text;
}

std::string TanHeader(double ra, double dec, int width, int height) {
  std::string header =
      Card("SIMPLE", "T") + Card("BITPIX", "8") + Card("NAXIS", "0") + Card("WCSAXES", "2") +
      Card("CTYPE1", "'RA---TAN'") + Card("CTYPE2", "'DEC--TAN'") + Card("EQUINOX", "2000.0") +
      Card("CRVAL1", Real(ra)) + Card("CRVAL2", Real(dec)) + Card("CRPIX1", Real(width / 2.0)) +
      Card("CRPIX2", Real(height / 2.0)) + Card("CD1_1", "-0.0003") + Card("CD1_2", "0") +
      Card("CD2_1", "0") + Card("CD2_2", "0.0003") + Card("IMAGEW", std::to_string(width)) +
      Card("IMAGEH", std::to_string(height));
  header += std::string("END").append(77, ' ');
  header.resize((header.size() + 2879) / 2880 * 2880, ' ');
  return header;
}

// Marks this run in the request's folder (the parent of dir) and waits until a second run is
// marked there; the service's time limit ends a run that waits alone.
void MeetAnotherRun(const std::filesystem::path& dir) {
  const std::filesystem::path request = dir.parent_path();
  std::ofstream(request / ("standin_waiting_" + std::to_string(::getpid())));
  for (;;) {
    int waiting = 0;
    for (const auto& entry : std::filesystem::directory_iterator(request))
      waiting += entry.path().filename().string().starts_with("standin_waiting_") ? 1 : 0;
    if (waiting >= 2) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::map<std::string, std::string> options;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string(argv[i]).starts_with("--")) options[argv[i]] = argv[i + 1];
  }
  const std::string dir = options["--dir"];
  const std::string out = options["--out"];
  {
    std::ofstream args(dir + "/standin_args.txt");
    for (int i = 1; i < argc; ++i) args << argv[i] << "\n";
  }
  const auto bytes = ReadWholeFile(argv[argc - 1], 4 << 20);
  std::string error;
  const auto list = bytes ? solve_service::ParseXyList(*bytes, error) : std::nullopt;
  if (!list) {
    std::fprintf(stderr, "cannot read the xy list: %s\n", error.c_str());
    return 1;
  }
  if (!list->stars.empty() && list->stars.front().flux == 666.0f) {
    for (;;) pause();
  }
  if (!list->stars.empty() && list->stars.front().flux == 555.0f) {
    std::printf("CPU time limit reached!\n");
    return 0;
  }
  if (!list->stars.empty() && list->stars.front().flux == 444.0f) MeetAnotherRun(dir);
  const bool uniformized = options.count("--uniformize") == 0 || options["--uniformize"] != "0";
  if (list->stars.size() < 3 || (list->stars.front().flux == 333.0f && !uniformized)) {
    std::printf("Did not solve (or no WCS file was written).\n");
    return 0;
  }
  const auto& first = list->stars.front();
  const std::string header = TanHeader(std::fmod(first.x, 360.0), std::fmod(first.y, 90.0),
                                       list->imageWidth, list->imageHeight);
  std::ofstream(dir + "/" + out + ".wcs", std::ios::binary) << header;
  std::ofstream(dir + "/" + out + ".solved", std::ios::binary) << '\x01';
  std::printf("Field 1: solved with index index-standin-07.fits.\n");
  return 0;
}
