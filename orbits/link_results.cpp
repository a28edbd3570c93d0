#include "orbits/link_results.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>

#include "foundation/binary_io.h"
#include "foundation/paths.h"
#include "foundation/printf_text.h"

namespace {

constexpr std::uint64_t kMostCsvBytes = 64ull << 20;

int Sign(double d) {
  return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

int CompareBytes(const std::string& a, const std::string& b) {
  const int c = std::strcmp(a.c_str(), b.c_str());
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// A quoted text at the start of rest, which then points behind the closing quote.
std::optional<std::string> TakeQuoted(std::string_view& rest) {
  if (rest.empty() || rest.front() != '"') return std::nullopt;
  const std::size_t close = rest.find('"', 1);
  if (close == std::string_view::npos) return std::nullopt;
  std::string text(rest.substr(1, close - 1));
  rest.remove_prefix(close + 1);
  return text;
}

bool TakeComma(std::string_view& rest) {
  if (rest.empty() || rest.front() != ',') return false;
  rest.remove_prefix(1);
  return true;
}

std::optional<double> TakeNumber(std::string_view& rest) {
  const std::string text(rest.substr(0, rest.find(',')));
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size()) return std::nullopt;
  rest.remove_prefix(text.size());
  return value;
}

void RankByMedian(LinkResultRows& rows) {
  std::map<std::string, std::vector<LinkResultRow*>> byObject;
  for (auto& row : rows) byObject[row->nameB].push_back(row.get());
  for (auto& [name, candidates] : byObject) {
    std::stable_sort(
        candidates.begin(), candidates.end(),
        [](const LinkResultRow* a, const LinkResultRow* b) { return a->median < b->median; });
    for (std::size_t i = 0; i < candidates.size(); ++i)
      candidates[i]->rank = static_cast<int>(i) + 1;
  }
}

}  // namespace

std::vector<unsigned char> EncodeLinkResultsSettings(const LinkResultsSettings& settings) {
  ByteWriter w;
  w.Int32(kLinkResultsSettingsVersion);
  w.Byte(settings.excludeLowQ ? 1 : 0);
  w.Zeros(7);
  w.Double(settings.qLimit);
  w.Int32(settings.linksPerObject);
  w.Zeros(60);
  return w.Take();
}

std::optional<LinkResultsSettings> DecodeLinkResultsSettings(std::span<const unsigned char> bytes) {
  ByteReader r(bytes);
  if (r.Int32() != kLinkResultsSettingsVersion || r.remaining() < kLinkResultsSettingsBytes)
    return std::nullopt;
  LinkResultsSettings settings;
  settings.excludeLowQ = r.Byte().value_or(0) != 0;
  r.Skip(7);
  settings.qLimit = r.Double().value_or(settings.qLimit);
  settings.linksPerObject = r.Int32().value_or(settings.linksPerObject);
  return settings;
}

LinkResultsSettings LoadLinkResultsSettings() {
  const auto bytes =
      ReadFileHead(DataFolderFile(kLinkResultsSettingsFile), 4 + kLinkResultsSettingsBytes);
  if (!bytes) return {};
  return DecodeLinkResultsSettings(*bytes).value_or(LinkResultsSettings{});
}

bool SaveLinkResultsSettings(const LinkResultsSettings& settings) {
  return WriteFileAtomic(DataFolderFile(kLinkResultsSettingsFile),
                         EncodeLinkResultsSettings(settings));
}

bool IsLinkRowShown(const LinkResultRow& row, const LinkResultsSettings& settings) {
  if (row.rank > settings.linksPerObject) return false;
  return !(settings.excludeLowQ && row.q < settings.qLimit);
}

void SortLinkRowsByMax(LinkResultRows& rows) {
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& a, const auto& b) { return a->max < b->max; });
}

int CompareLinkRows(const LinkResultRow& a, const LinkResultRow& b, int column) {
  switch (column) {
    case 0:
      return a.listIndex < b.listIndex ? -1 : (a.listIndex > b.listIndex ? 1 : 0);
    case 1:
      return CompareBytes(a.nameA, b.nameA);
    case 2:
      return CompareBytes(a.nameB, b.nameB);
    case 3:
      return Sign(a.median - b.median);
    case 4:
      return Sign(a.max - b.max);
    case 5:
      return Sign(a.q - b.q);
    default:
      return 0;
  }
}

std::vector<std::string> LinkRowCells(const LinkResultRow& row, int item) {
  return {PrintfText("%i", item),
          row.nameA,
          row.nameB,
          PrintfText("%f", row.median),
          PrintfText("%f", row.max),
          PrintfText("%f", row.q)};
}

std::optional<LinkResultRow> ParseLinkResultsCsvLine(std::string_view line) {
  const std::size_t comma = line.find(',');
  if (comma == 0 || comma == std::string_view::npos) return std::nullopt;
  const std::string number(line.substr(0, comma));
  char* end = nullptr;
  std::strtol(number.c_str(), &end, 10);
  if (end != number.c_str() + number.size()) return std::nullopt;
  std::string_view rest = line.substr(comma + 1);
  LinkResultRow row;
  auto nameA = TakeQuoted(rest);
  if (!nameA || !TakeComma(rest)) return std::nullopt;
  auto nameB = TakeQuoted(rest);
  if (!nameB || !TakeComma(rest)) return std::nullopt;
  const auto median = TakeNumber(rest);
  if (!median || !TakeComma(rest)) return std::nullopt;
  const auto max = TakeNumber(rest);
  if (!max || !rest.empty()) return std::nullopt;
  row.nameA = std::move(*nameA);
  row.nameB = std::move(*nameB);
  row.median = *median;
  row.max = *max;
  return row;
}

std::optional<LinkResultRows> ReadLinkResultsCsv(std::string_view path) {
  const auto bytes = ReadWholeFile(path, kMostCsvBytes);
  if (!bytes) return std::nullopt;
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  LinkResultRows rows;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    start = end + 1;
    if (line.empty()) continue;
    auto row = ParseLinkResultsCsvLine(line);
    if (!row) return std::nullopt;
    rows.push_back(std::make_unique<LinkResultRow>(std::move(*row)));
  }
  RankByMedian(rows);
  return rows;
}
