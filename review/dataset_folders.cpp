#include "review/dataset_folders.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <system_error>

#include "foundation/binary_io.h"
#include "reports/obs_line_readers.h"

namespace review {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kLinePieceChars = 4095;
constexpr std::size_t kDoneFieldChars = 255;
constexpr std::size_t kCsvFieldChars = 1023;
constexpr std::size_t kCsvFieldCount = 10;
constexpr std::uint64_t kMaxSummaryFileBytes = 256u << 20;
constexpr int kStatusReadyCode = 23;
constexpr int kStatusReviewedCode = 24;

std::optional<std::string> ReadText(std::string_view path) {
  const auto bytes = ReadWholeFile(path, kMaxSummaryFileBytes);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

// The lines as a reader with a 4096-byte buffer sees them: a longer line comes in pieces.
template <class Visit>
void ForEachLinePiece(std::string_view text, Visit visit) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::size_t take = end == std::string_view::npos ? text.size() : end + 1;
    take = std::min(take, kLinePieceChars);
    visit(text.substr(0, take));
    text.remove_prefix(take);
  }
}

std::string_view UpToLineEnd(std::string_view line) {
  return line.substr(0, line.find_first_of("\r\n"));
}

double Decimal(std::string_view text) {
  return std::strtod(std::string(text).c_str(), nullptr);
}

int Integer(std::string_view text) {
  return std::atoi(std::string(text).c_str());
}

std::string JoinFolder(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (path.empty() || (path.back() != '/' && path.back() != '\\')) path += '/';
  path += name;
  return path;
}

bool HoldsLetterOrDigit(std::string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

std::vector<std::string> SplitCsvFields(std::string_view line) {
  line = UpToLineEnd(line);
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.emplace_back();
    } else if (fields.back().size() < kCsvFieldChars) {
      fields.back() += c;
    }
  }
  return fields;
}

// Sub-folder names in byte order; symbolic links are left out.
std::optional<std::vector<std::string>> ListFolders(std::string_view folder) {
  std::error_code error;
  fs::directory_iterator it(fs::path(folder), error);
  if (error) return std::nullopt;
  std::vector<std::string> names;
  for (; it != fs::directory_iterator(); it.increment(error)) {
    std::error_code statusError;
    if (it->symlink_status(statusError).type() == fs::file_type::directory)
      names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

void ScanInto(std::string_view folder, std::vector<std::string>& out) {
  const auto names = ListFolders(folder);
  if (!names) return;
  for (const std::string& name : *names) {
    std::string path = JoinFolder(folder, name);
    if (IsDatasetFolderName(name))
      out.push_back(std::move(path));
    else
      ScanInto(path, out);
  }
}

void CountRows(DatasetEntry& entry, int list) {
  for (auto& byConfidence : entry.confidenceCounts) byConfidence[list] = 0;
  for (const DatasetTrackRow& row : entry.tracks[list])
    if (row.confidence >= 1 && row.confidence <= 4)
      ++entry.confidenceCounts[4 - row.confidence][list];
}

struct RaExtremes {
  double lowMin = 99999999.0, lowMax = -99999999.0;
  double highMin = 99999999.0, highMax = -99999999.0;
  bool low = false, high = false;

  void Add(double ra) {
    const double m = std::fmod(ra + 720.0, 360.0);
    if (m < 180.0) {
      low = true;
      lowMin = std::min(lowMin, m);
      lowMax = std::max(lowMax, m);
    } else {
      high = true;
      highMin = std::min(highMin, m);
      highMax = std::max(highMax, m);
    }
  }
  // The span [lo, hi] the points cover.
  std::pair<double, double> Span() const {
    if (low && !high) return {lowMin, lowMax};
    if (high && !low) return {highMin, highMax};
    if (!low && !high) return {0.0, 0.0};
    if (highMax - lowMin < 180.0) return {lowMin, highMax};
    return {highMin, lowMax};
  }
};

}  // namespace

bool IsDatasetFolderName(std::string_view name) {
  return name.size() > 2 && name.ends_with("_o");
}

std::optional<std::vector<std::string>> FindDatasetFolders(std::string_view root) {
  if (!ListFolders(root)) return std::nullopt;
  std::vector<std::string> folders;
  ScanInto(root, folders);
  return folders;
}

std::optional<std::vector<DatasetEntry>> ScanFolder(std::string_view root) {
  const auto folders = FindDatasetFolders(root);
  if (!folders) return std::nullopt;
  std::vector<DatasetEntry> entries;
  for (const std::string& folder : *folders) entries.push_back(LoadDatasetEntry(folder));
  return entries;
}

DatasetEntry LoadDatasetEntry(std::string_view folder) {
  DatasetEntry entry;
  entry.path = std::string(folder);
  if (const auto done = ReadText(JoinFolder(folder, "done.txt"))) {
    ForEachLinePiece(*done, [&](std::string_view line) { ParseDoneLine(entry, line); });
    entry.status = kStatusReady;
  }
  if (const auto status = ReadText(JoinFolder(folder, "status.txt")))
    if (const auto value = StatusFromStatusLine(*status)) entry.status = *value;
  ReadTrackCsv(entry, JoinFolder(folder, "tracks_ascii_all.csv"), kListAll);
  ReadTrackCsv(entry, JoinFolder(folder, "tracks_ascii_only_known.csv"), kListKnown);
  ReadTrackCsv(entry, JoinFolder(folder, "tracks_ascii_only_unknown.csv"), kListUnknown);
  EstimateDatasetCentre(entry, JoinFolder(folder, "generated_obs_all.txt"));
  return entry;
}

void ParseDoneLine(DatasetEntry& e, std::string_view line) {
  line = UpToLineEnd(line);
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return;
  const std::string_view key = line.substr(0, std::min(equals, kDoneFieldChars));
  const std::string_view value = line.substr(equals + 1, kDoneFieldChars);
  if (e.site.Read(key, value)) return;
  struct DecimalKey {
    std::string_view key;
    double DatasetEntry::*field;
    bool DatasetEntry::*known;
  };
  static constexpr DecimalKey kDecimals[] = {
      {"DATE_OBS", &DatasetEntry::observationTime, &DatasetEntry::timeKnown},
      {"CTR_RA", &DatasetEntry::centreRa, &DatasetEntry::raKnown},
      {"CTR_DE", &DatasetEntry::centreDec, &DatasetEntry::decKnown},
      {"FWHM", &DatasetEntry::fwhm, &DatasetEntry::fwhmKnown},
      {"LIM_MAG", &DatasetEntry::limitingMagnitude, &DatasetEntry::limitingMagnitudeKnown},
  };
  for (const DecimalKey& d : kDecimals) {
    if (key != d.key) continue;
    e.*d.field = Decimal(value);
    e.*d.known = true;
    return;
  }
  if (key == "PROC_TIME") {
    e.processingTime = Integer(value);
    e.processingTimeKnown = true;
  } else if (key == "T_OBS_ID") {
    e.observatoryId = Integer(value);
    e.observatoryKnown = true;
  } else if (key == "TAR_NAME") {
    e.targetName = std::string(value);
  } else if (key == "FAST_TRACKER") {
    e.fastTracker = value.starts_with("YES");
  }
}

void ReadTrackCsv(DatasetEntry& entry, std::string_view file, int list) {
  const auto text = ReadText(file);
  if (!text) return;
  std::vector<DatasetTrackRow>& rows = entry.tracks[list];
  bool header = true;
  ForEachLinePiece(*text, [&](std::string_view line) {
    if (header)
      header = false;
    else
      ParseTrackCsvLine(line, rows);
  });
  std::stable_sort(rows.begin(), rows.end(),
                   [](const DatasetTrackRow& a, const DatasetTrackRow& b) {
                     return a.confidence > b.confidence;
                   });
  entry.listLoaded[list] = true;
  CountRows(entry, list);
}

void ParseTrackCsvLine(std::string_view line, std::vector<DatasetTrackRow>& list) {
  const std::vector<std::string> f = SplitCsvFields(line);
  if (f.size() < kCsvFieldCount) return;
  DatasetTrackRow row;
  row.trackNumber = Integer(f[0]);
  row.speed = Decimal(f[1]);
  row.positionAngle = Decimal(f[2]);
  row.confidence = Integer(f[9]);
  if (HoldsLetterOrDigit(f[3])) {
    row.objectNumber = f[3];
    row.known = true;
  }
  if (HoldsLetterOrDigit(f[4])) {
    row.objectName = f[4];
    row.known = true;
  }
  list.push_back(std::move(row));
}

void EstimateDatasetCentre(DatasetEntry& entry, std::string_view observationFile) {
  if (entry.raKnown && entry.decKnown) return;
  ObsLineList observations;
  if (IsMpc1992ObsFile(observationFile)) {
    if (!ReadMpc1992ObsFile(observationFile, observations)) return;
  } else if (IsAdesPsvObsFile(observationFile)) {
    if (!ReadAdesPsvObsFile(observationFile, observations)) return;
  } else {
    return;
  }
  if (!entry.timeKnown && !observations.empty()) {
    entry.observationTime = static_cast<double>(observations.front().time);
    entry.timeKnown = true;
  }
  RaExtremes ra;
  double decMin = 0.0, decMax = 0.0;
  bool first = true;
  for (const ObsLine& o : observations) {
    ra.Add(o.ra);
    decMin = first ? o.dec : std::min(decMin, o.dec);
    decMax = first ? o.dec : std::max(decMax, o.dec);
    first = false;
  }
  const auto [lo, hi] = ra.Span();
  double width = hi - lo;
  if (width < 0.0) width += 360.0;
  entry.centreRa = std::fmod(width * 0.5 + lo + 720.0, 360.0);
  entry.centreDec = (decMin + decMax) * 0.5;
  entry.raKnown = entry.decKnown = true;
}

std::optional<int> StatusFromStatusLine(std::string_view text) {
  const int code = Integer(UpToLineEnd(text).substr(0, 2));
  if (code == kStatusReadyCode) return kStatusReady;
  if (code == kStatusReviewedCode) return kStatusReviewed;
  return std::nullopt;
}

bool WriteDatasetStatus(std::string_view folder, int status) {
  const std::string line =
      std::to_string(status == kStatusReviewed ? kStatusReviewedCode : kStatusReadyCode) + "\r\n";
  return WriteFileAtomic(
      JoinFolder(folder, "status.txt"),
      std::span(reinterpret_cast<const unsigned char*>(line.data()), line.size()));
}

}  // namespace review
