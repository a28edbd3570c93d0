#include "tools/sample_night/ucac4_zone_writer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <span>

#include "foundation/printf_text.h"
#include "platform/atomic_file_writer.h"

namespace {

constexpr std::size_t kRecordBytes = 78;

void Put(std::vector<unsigned char>& r, std::size_t at, std::uint64_t value, int bytes) {
  for (int b = 0; b < bytes; ++b) r[at + b] = static_cast<unsigned char>(value >> (8 * b));
}

std::uint16_t Millimag(double magnitude) {
  return static_cast<std::uint16_t>(std::lround(magnitude * 1000));
}

}  // namespace

int Ucac4Zone(double dec) {
  return std::clamp(static_cast<int>(std::floor((dec + 90.0) / 0.2)) + 1, 1, 900);
}

std::vector<unsigned char> Ucac4Record(const ZoneStar& s, std::uint32_t key) {
  std::vector<unsigned char> r(kRecordBytes, 0);
  Put(r, 0, static_cast<std::uint64_t>(std::llround(s.ra * 3600000.0)), 4);
  Put(r, 4, static_cast<std::uint64_t>(std::llround((s.dec + 90.0) * 3600000.0)), 4);
  Put(r, 8, Millimag(s.magnitude), 2);   // model magnitude
  Put(r, 10, Millimag(s.magnitude), 2);  // aperture magnitude
  Put(r, 30, key, 4);                    // 2MASS key
  // APASS B, V, g, r, i of a sun-like colour.
  const double colours[5] = {0.65, 0.0, 0.35, -0.15, -0.3};
  for (std::size_t k = 0; k < 5; ++k) Put(r, 46 + 2 * k, Millimag(s.magnitude + colours[k]), 2);
  return r;
}

bool WriteUcac4Zones(const std::filesystem::path& folder, std::vector<ZoneStar> stars) {
  std::sort(stars.begin(), stars.end(),
            [](const ZoneStar& a, const ZoneStar& b) { return a.ra < b.ra; });
  std::map<int, std::vector<unsigned char>> zones;
  std::uint32_t key = 1000001;
  for (const ZoneStar& s : stars) {
    const std::vector<unsigned char> record = Ucac4Record(s, key++);
    std::vector<unsigned char>& zone = zones[Ucac4Zone(s.dec)];
    zone.insert(zone.end(), record.begin(), record.end());
  }
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  for (const auto& [zone, bytes] : zones) {
    AtomicFileWriter out;
    if (!out.Open((folder / PrintfText("z%03d", zone)).string()) ||
        !out.Write(std::span<const unsigned char>(bytes)) || !out.Commit())
      return false;
  }
  return true;
}
