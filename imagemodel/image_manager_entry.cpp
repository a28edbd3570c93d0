#include "imagemodel/image_manager_entry.h"

#include <algorithm>
#include <cstdio>

#include "imagemodel/fits_card.h"
#include "imagemodel/fits_file.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/wcs_loader.h"

namespace {

constexpr std::size_t kFilterChars = 29;

std::string Printf(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string DateText(const FitsDateParts& d) {
  char text[128];
  std::snprintf(text, sizeof text, "%i-%02i-%02i %02i:%02i:%06.3f", d.year, d.month, d.day, d.hour,
                d.minute, d.second + d.fraction);
  return text;
}

bool IsStackedHeader(const FitsFile& header) {
  auto value = header.Lookup("STACK");
  if (!value) return false;
  std::string clean = ParseFitsValue(*value);
  return !clean.empty() && (clean[0] == 'T' || clean[0] == 't');
}

// Header values of one entry; false when the header cannot be read.
bool ReadEntryHeader(ImgMgrEntry& entry, bool& stacked) {
  entry.filter = "---";
  entry.dateText.clear();
  entry.width = entry.height = entry.bitpix = 0;
  stacked = false;
  FitsFile header;
  entry.readFailure.clear();
  entry.hasObsTime = false;
  if (!header.Read(entry.path, false)) {
    entry.readFailure = header.failure();
    return false;
  }
  entry.hasObsTime = header.GetObsTime(entry.obsTime);
  FitsDateParts parts;
  if (header.GetObsDateParts(parts)) entry.dateText = DateText(parts);
  header.GetInt("BITPIX", entry.bitpix);
  header.GetInt("NAXIS1", entry.width);
  header.GetInt("NAXIS2", entry.height);
  stacked = IsStackedHeader(header);
  std::string keyword, value;
  header.GetFilterName(ImgFrameLoadOptions{}.filterKeywords, keyword, value);
  if (!value.empty()) entry.filter = value.substr(0, kFilterChars);
  return true;
}

}  // namespace

bool CompareEntriesByTime(const ImgMgrEntry& a, const ImgMgrEntry& b) {
  return a.obsTime < b.obsTime;
}

EntryRefreshResult RefreshEntryList(EntryList& entries, const ObservationTiming& timing) {
  EntryRefreshResult result;
  if (entries.empty()) return result;
  ImgFrame frame;
  for (auto& entry : entries) {
    bool stacked = false;
    const bool wasUnreadable = entry->unreadable;
    entry->unreadable = !ReadEntryHeader(*entry, stacked);
    if (entry->unreadable && !wasUnreadable) result.newlyUnreadable.push_back(entry->path);
    result.anyStacked = result.anyStacked || stacked;
    WCSSolution solution;
    entry->plateSolved = LoadWCSFromFITS(solution, entry->path);
    entry->exposure = 0.0;
    if (!frame.ReadExposure(entry->path, entry->exposure)) entry->exposure = 0.0;
  }
  // The set's stacked flag is known only once every header was read; the mid times of the
  // MPC column depend on it.
  for (auto& entry : entries) {
    entry->mpcDateText = FormatMpcObsDate(entry->obsTime, entry->obsTime, entry->exposure,
                                          entry->exposure, timing, result.anyStacked, timing)
                             .value_or("");
  }
  std::stable_sort(entries.begin(), entries.end(),
                   [](const auto& a, const auto& b) { return CompareEntriesByTime(*a, *b); });
  result.sameBitpix = ComputeDerivedColumns(entries);
  return result;
}

bool ComputeDerivedColumns(EntryList& entries) {
  bool same = true;
  if (entries.empty()) return same;
  // Rows whose header could not be read have no time: they neither start nor step the times.
  const auto first =
      std::find_if(entries.begin(), entries.end(), [](const auto& e) { return !e->unreadable; });
  const double t0 = first == entries.end() ? 0.0 : (*first)->obsTime;
  const double e0 = first == entries.end() ? 0.0 : (*first)->exposure;
  double prev = t0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    ImgMgrEntry& e = *entries[i];
    e.position = static_cast<std::int32_t>(i);
    if (i > 0 && e.bitpix != entries[i - 1]->bitpix) same = false;
    if (e.unreadable) {
      e.deltaTime = e.totalElapsed = 0.0;
      continue;
    }
    e.deltaTime = (e.obsTime - prev) / 60.0;
    e.totalElapsed = (e.obsTime - t0 + e0) / 60.0;
    prev = e.obsTime;
  }
  return same;
}

void FreeEntries(EntryList& entries) {
  entries.clear();
}

void PurgeRemovedEntries(EntryList& entries) {
  std::erase_if(entries, [](const auto& e) { return e->removed; });
}

std::array<std::string, kEntryTextColumns> EntryColumnTexts(const ImgMgrEntry& e, int row) {
  return {std::to_string(row + 1),
          e.path,
          Printf("%f", e.exposure),
          Printf("%f", e.deltaTime),
          Printf("%f", e.totalElapsed),
          e.dateText,
          e.plateSolved ? "Yes" : "No",
          std::to_string(e.width),
          std::to_string(e.height),
          std::to_string(e.bitpix),
          e.filter};
}
