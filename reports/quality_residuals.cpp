#include "reports/quality_residuals.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>

namespace {

constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kThirtyDays = 2592000;
constexpr std::size_t kFewPublished = 25;
constexpr int kNearest = 50;

std::vector<ResidualEntry> SortedByTime(std::span<const ResidualEntry> entries) {
  std::vector<ResidualEntry> sorted(entries.begin(), entries.end());
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const ResidualEntry& a, const ResidualEntry& b) { return a.time < b.time; });
  return sorted;
}

void AppendNearest(const std::vector<ResidualEntry>& sorted, const ObjectSpan& span, int nearest,
                   std::vector<ResidualEntry>& published) {
  std::vector<ResidualEntry> before;
  for (auto it = sorted.rbegin(); it != sorted.rend() && before.size() < std::size_t(nearest); ++it)
    if (it->time < span.first - kHour) before.insert(before.begin(), *it);
  std::vector<ResidualEntry> after;
  for (const ResidualEntry& e : sorted) {
    if (after.size() >= std::size_t(nearest)) break;
    if (e.time > span.last + kHour) after.push_back(e);
  }
  published.insert(published.end(), before.begin(), before.end());
  published.insert(published.end(), after.begin(), after.end());
}

void AppendLine(std::string& out, char self, std::string_view trkSub, const ResidualEntry& e) {
  char numbers[128];
  std::snprintf(numbers, sizeof numbers, "%f,%f", e.raResidual, e.decResidual);
  out += self;
  out += ',';
  out.append(trkSub);
  out += "," + e.dateText + "," + e.raText + "," + e.decText + "," + numbers + "," + e.stationCode +
         "\r\n";
}

bool HasNameCharacter(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '~';
  });
}

}  // namespace

ClassifiedResiduals ClassifyResiduals(std::span<const ResidualEntry> entries,
                                      const ObjectSpan& span, int nearest) {
  ClassifiedResiduals result;
  const std::vector<ResidualEntry> sorted = SortedByTime(entries);
  if (nearest > 0) AppendNearest(sorted, span, nearest, result.published);
  for (const ResidualEntry& e : sorted) {
    if (e.time < span.first - kThirtyDays || e.time > span.last + kThirtyDays) continue;
    const bool own = e.stationCode == span.stationCode && e.time >= span.first - kHour &&
                     e.time <= span.last + kHour;
    if (own)
      result.own.push_back(e);
    else if (nearest == 0)
      result.published.push_back(e);
  }
  return result;
}

ClassifiedResiduals ClassifyForQuality(std::span<const ResidualEntry> entries,
                                       const ObjectSpan& span) {
  ClassifiedResiduals result = ClassifyResiduals(entries, span, 0);
  if (result.published.size() < kFewPublished) result = ClassifyResiduals(entries, span, kNearest);
  return result;
}

std::string FormatQualityLines(const ClassifiedResiduals& classified, std::string_view trkSub) {
  std::string out;
  for (const ResidualEntry& e : classified.own) AppendLine(out, '1', trkSub, e);
  for (const ResidualEntry& e : classified.published) AppendLine(out, '0', trkSub, e);
  return out;
}

bool AppendQualityResiduals(const std::string& path, std::span<const ResidualEntry> entries,
                            const ObjectSpan& span, std::string_view trkSub) {
  std::ofstream out(path, std::ios::binary | std::ios::app);
  if (!out) return false;
  out << FormatQualityLines(ClassifyForQuality(entries, span), trkSub);
  return static_cast<bool>(out);
}

int CountTrkSubGroups(const ObsRecordList& list) {
  int count = 0;
  for (std::size_t k = 0; k < list.size(); ++k)
    if (k == 0 || FieldText(list[k].trkSub) != FieldText(list[k - 1].trkSub)) ++count;
  return count;
}

std::string QualityQueryName(const ObsRecord& first) {
  const std::string_view permID = FieldText(first.permID);
  if (HasNameCharacter(permID)) {
    std::string name;
    for (const char c : permID)
      if (std::string_view(" \t\r\n()").find(c) == std::string_view::npos) name += c;
    return name;
  }
  std::string name(FieldText(first.provID));
  const std::size_t note = name.find(" (");
  if (note != std::string::npos) name.erase(note + 1);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}
