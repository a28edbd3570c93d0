#include "astrometry/ucac4_zone_reader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <span>
#include <vector>

#include "astrometry/catalog_star_on_frame.h"
#include "foundation/paths.h"
#include "foundation/printf_text.h"
#include "foundation/run_status_port.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/run_frames_port.h"
#include "platform/atomic_file_writer.h"

namespace {

constexpr int kZones = 900;
constexpr int kBins = 1440;  // 0.25 degrees each
constexpr std::uint64_t kIndexZoneBytes = 30246;
constexpr std::uint64_t kIndexLineBytes = 21;
constexpr std::int64_t kMasPerBin = 900000;
constexpr std::int64_t kMasFullCircle = 1296000000;
constexpr double kMasPerDegree = 3600000.0;
constexpr std::uint64_t kBlockRecords = 400;
constexpr std::int64_t kSearchSpan = 40;

using Record = std::span<const unsigned char>;

std::uint32_t Le32(Record r, std::size_t offset) {
  return std::uint32_t(r[offset]) | std::uint32_t(r[offset + 1]) << 8 |
         std::uint32_t(r[offset + 2]) << 16 | std::uint32_t(r[offset + 3]) << 24;
}
std::uint16_t Le16(Record r, std::size_t offset) {
  return static_cast<std::uint16_t>(r[offset] | r[offset + 1] << 8);
}
std::int32_t RaMas(Record r) {
  return static_cast<std::int32_t>(Le32(r, 0));
}
std::int32_t SpdMas(Record r) {
  return static_cast<std::int32_t>(Le32(r, 4));
}

std::string Joined(std::string_view folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  std::string path(folder);
  if (path.back() != '/' && path.back() != '\\') path += '/';
  return path + std::string(name);
}

std::optional<RegularFile> OpenFirst(std::string_view name, std::string_view sub,
                                     std::string_view path) {
  std::vector<std::string> tries = {std::string(name), Joined(sub, name)};
  if (!path.empty()) {
    tries.push_back(Joined(path, name));
    tries.push_back(Joined(path, Joined(sub, name)));
  }
  for (const std::string& p : tries)
    if (auto file = OpenRegularFile(p)) return file;
  return std::nullopt;
}

std::optional<RegularFile> OpenIndex(std::string_view path) {
  if (auto file = OpenRegularFile("u4index.asc")) return file;
  if (path.empty()) return std::nullopt;
  if (auto file = OpenRegularFile(Joined(path, "u4index.asc"))) return file;
  return OpenRegularFile(Joined(path, "u4i/u4index.asc"));
}

struct StarRange {
  std::int64_t start = 0, end = 0;  // records
  std::int64_t lo = 0, hi = kMasFullCircle;
};

bool ParseUnsigned(std::string_view& text, std::int64_t& out) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{}) return false;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  out = value;
  return true;
}

// The index line of (zone, bin): the first star of the bin and its count; an error otherwise.
std::int64_t ReadIndexLine(const RegularFile& index, int zone, int bin, StarRange& range) {
  const std::uint64_t offset = std::uint64_t(zone - 1) * kIndexZoneBytes +
                               kIndexLineBytes * std::uint64_t(bin) + (bin > 0 ? 6 : 0);
  if (offset >= index.size) return kUcac4IndexSeek;
  std::array<unsigned char, kIndexLineBytes + 6> line{};
  const std::uint64_t length = std::min<std::uint64_t>(line.size(), index.size - offset);
  if (!ReadFullyAt(index.fd.get(), offset, std::span(line.data(), length)))
    return kUcac4IndexLineUnreadable;
  std::string_view text(reinterpret_cast<const char*>(line.data()), length);
  std::int64_t first = 0, count = 0;
  if (!ParseUnsigned(text, first) || !ParseUnsigned(text, count)) return kUcac4IndexLineNumbers;
  range.start = first;
  range.end = first + count;
  range.lo = bin * kMasPerBin;
  range.hi = range.lo + kMasPerBin;
  return 0;
}

class ZoneExtract {
 public:
  ZoneExtract(AtomicFileWriter* out, double ra1, double ra2, double dec1, double dec2)
      : out_(out),
        minRa_(static_cast<std::int64_t>(ra1 * kMasPerDegree)),
        maxRa_(static_cast<std::int64_t>(ra2 * kMasPerDegree)),
        minSpd_(static_cast<std::int64_t>((dec1 + 90.0) * kMasPerDegree)),
        maxSpd_(static_cast<std::int64_t>((dec2 + 90.0) * kMasPerDegree)),
        block_(kBlockRecords * kUcac4RecordBytes) {}

  // The records of one zone file from the index's range on (the whole zone without one, or
  // when the index does not fit the file); the count, or an error.
  std::int64_t Run(const RegularFile& zone, std::optional<StarRange> range) {
    const auto records = static_cast<std::int64_t>(zone.size / kUcac4RecordBytes);
    if (!range || range->start > records) range = StarRange{0, records};
    range->end = std::min(range->end, records);
    if (const std::int64_t error = Narrow(zone, *range); error < 0) return error;
    return Copy(zone, range->start, records);
  }

 private:
  std::int64_t Narrow(const RegularFile& zone, StarRange& range) {
    std::array<unsigned char, kUcac4RecordBytes> record{};
    while (range.end - range.start > kSearchSpan) {
      const std::int64_t n = range.end - range.start;
      const std::int64_t step = n / 8 + 1;
      std::int64_t guess =
          range.hi > range.lo ? n * (minRa_ - range.lo) / (range.hi - range.lo) : n / 2;
      guess = std::clamp(guess, step, n - step);
      if (!ReadFullyAt(zone.fd.get(), std::uint64_t(range.start + guess) * kUcac4RecordBytes,
                       record))
        return kUcac4RecordUnreadable;
      const std::int64_t ra = RaMas(record);
      if (ra >= minRa_) {
        range.end = range.start + guess;
        range.hi = ra;
      } else {
        range.start += guess;
        range.lo = ra;
      }
    }
    return 0;
  }

  std::int64_t Copy(const RegularFile& zone, std::int64_t from, std::int64_t records) {
    std::int64_t count = 0;
    for (std::int64_t at = from; at < records;) {
      const std::int64_t n = std::min<std::int64_t>(kBlockRecords, records - at);
      const std::span<unsigned char> bytes(block_.data(), std::size_t(n) * kUcac4RecordBytes);
      if (!ReadFullyAt(zone.fd.get(), std::uint64_t(at) * kUcac4RecordBytes, bytes))
        return kUcac4RecordUnreadable;
      for (std::int64_t k = 0; k < n; ++k) {
        const Record r =
            Record(bytes).subspan(std::size_t(k) * kUcac4RecordBytes, kUcac4RecordBytes);
        if (RaMas(r) > maxRa_) return count;
        if (!Wanted(r)) continue;
        ++count;
        if (out_ && !out_->Write(r)) return kUcac4OutputUnwritable;
      }
      at += n;
    }
    return count;
  }

  bool Wanted(Record r) const {
    const std::int64_t spd = SpdMas(r);
    return RaMas(r) > minRa_ && spd > minSpd_ && spd < maxSpd_ && Le32(r, 30) != 0;
  }

  AtomicFileWriter* out_;
  std::int64_t minRa_, maxRa_, minSpd_, maxSpd_;
  std::vector<unsigned char> block_;
};

struct RaBox {
  double ra = 0.0, width = 0.0;
};

// The RA extent that holds the field's box: its width on the sky widened by the cosine of the
// box's declination edge nearest the pole, and every RA when the box reaches the pole or the
// widened width goes round the sky.
RaBox RaBoxOfField(double ra, double dec, double fieldSize) {
  constexpr double kFullCircle = 360.0;
  const double edge = std::abs(dec) + fieldSize / 2;
  if (edge >= 90.0) return {kFullCircle / 2, kFullCircle};
  const double width = fieldSize / std::cos(edge * std::numbers::pi / 180.0);
  if (width >= kFullCircle) return {kFullCircle / 2, kFullCircle};
  return {ra, width};
}

void Inform(const StarCatalog& catalog, std::string_view text) {
  if (catalog.status) catalog.status->ShowInfo(text);
}

}  // namespace

std::optional<RegularFile> OpenUcac4ZoneFile(int zone, std::string_view path) {
  return OpenFirst(PrintfText("z%03d", zone), "u4b", path);
}

std::int64_t ExtractUcac4Stars(AtomicFileWriter* out, double ra, double dec, double width,
                               double height, std::string_view path) {
  const double dec1 = dec - height / 2, dec2 = dec + height / 2;
  const double ra1 = ra - width / 2, ra2 = ra + width / 2;
  const int firstZone = std::max(1, 1 + static_cast<int>((dec1 + 90.0) / 0.2));
  const int lastZone = std::min(kZones, 1 + static_cast<int>((dec2 + 90.0) / 0.2));
  const int bin = std::clamp(static_cast<int>(ra1 * kBins / 360.0), 0, kBins - 1);
  const std::optional<RegularFile> index = OpenIndex(path);

  ZoneExtract extract(out, ra1, ra2, dec1, dec2);
  std::int64_t count = 0;
  for (int zone = firstZone; zone <= lastZone; ++zone) {
    const std::optional<RegularFile> file = OpenUcac4ZoneFile(zone, path);
    if (!file) continue;
    std::optional<StarRange> range;
    if (index) {
      range.emplace();
      if (const std::int64_t error = ReadIndexLine(*index, zone, bin, *range); error < 0)
        return error;
    }
    const std::int64_t copied = extract.Run(*file, range);
    if (copied < 0) return copied;
    count += copied;
  }
  if (ra < 0.0 || ra >= 360.0) return count;
  std::vector<double> repeats;
  if (ra1 < 0.0) repeats.push_back(ra + 360.0);
  if (ra2 > 360.0) repeats.push_back(ra - 360.0);
  for (const double shifted : repeats) {
    const std::int64_t more = ExtractUcac4Stars(out, shifted, dec, width, height, path);
    if (more < 0) return more;
    count += more;
  }
  return count;
}

bool ReadUcac4Extract(StarCatalog& catalog, std::string_view scratchPath, double min, double max) {
  const ImgFrame* frame = catalog.frames ? catalog.frames->FirstFrame() : nullptr;
  if (!frame) return false;
  const std::optional<RegularFile> file = OpenRegularFile(scratchPath);
  if (!file) return false;
  catalog.Clear();
  std::array<unsigned char, kUcac4RecordBytes> r{};
  for (std::uint64_t at = 0; at + kUcac4RecordBytes <= file->size; at += kUcac4RecordBytes) {
    if (!ReadFullyAt(file->fd.get(), at, r)) break;
    const double m = Le16(r, 8) / 1000.0;
    if (m < min || m > max) continue;
    double ra = RaMas(r) / kMasPerDegree;
    const double dec = SpdMas(r) / kMasPerDegree - 90.0;
    if (!CatalogStarOnFrame(frame->plateSolution(), ra, dec, frame->width(), frame->height()))
      continue;
    BandMagnitudes bands;
    const int slots[] = {kSlotB, kSlotV, kSlotg, kSlotr, kSloti};
    for (std::size_t k = 0; k < std::size(slots); ++k) {
      const double value = Le16(r, 46 + 2 * k) / 1000.0;
      bands.value[slots[k]] = value > 19.0 ? 0.0 : value;
    }
    catalog.AddStarForBand(ra, dec, min, max, m, bands, catalog.settings.bandIndex, kCatalogUcac4)
        .flags |= kStarFromCatalog;
  }
  catalog.RebuildLists();
  return true;
}

std::string Ucac4ExtractPath() {
  return DataFolderFile("/ucac4_extract.dat");
}

bool LoadUcac4Offline(StarCatalog& catalog, const CatalogQuery& query) {
  const std::string scratch = Ucac4ExtractPath();
  AtomicFileWriter file;
  bool written = file.Open(scratch);
  if (written) {
    // Records copied before an error are used; the on-frame test drops the box's extra stars.
    const RaBox box = RaBoxOfField(query.ra, query.dec, query.fieldSize);
    written = ExtractUcac4Stars(&file, box.ra, query.dec, box.width, query.fieldSize,
                                catalog.settings.ucac4Path) != kUcac4OutputUnwritable &&
              file.Commit();
  }
  std::error_code error;
  if (!written || std::filesystem::file_size(scratch, error) == 0 || error) {
    Inform(catalog,
           "No stars returned from local UCAC4 catalog\r\nPlease verify settings in "
           "Settings->Star Catalog");
    return false;
  }
  if (ReadUcac4Extract(catalog, scratch, query.minMagnitude, query.maxMagnitude)) return true;
  Inform(catalog, "Unable to extract stars from local UCAC4 catalog");
  return false;
}
