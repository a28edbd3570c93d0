#include "review/dataset_list_rows.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "foundation/printf_text.h"
#include "foundation/time_conversions.h"

namespace review {

namespace {

constexpr const char* kNone = "---";

std::uint32_t Rgb(int r, int g, int b) {
  return static_cast<std::uint32_t>(r | (g << 8) | (b << 16));
}

template <class T>
int Order(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

std::string DateText(const DatasetEntry& e) {
  if (!e.timeKnown || !IsCalendarTime(e.observationTime)) return kNone;
  const auto seconds = static_cast<std::int64_t>(std::floor(e.observationTime));
  const std::tm* t = TimeToCalendarUtc(&seconds);
  if (!t) return kNone;
  return PrintfText("%i-%02i-%02i %02i:%02i", t->tm_year + 1900, t->tm_mon + 1, t->tm_mday,
                    t->tm_hour, t->tm_min);
}

std::string StatusText(int status) {
  if (status == kStatusReady) return "Ready";
  if (status == kStatusReviewed) return "Reviewed";
  return kNone;
}

std::string Known(bool known, const std::string& text) {
  return known ? text : std::string(kNone);
}

}  // namespace

void RecountDataset(DatasetEntry& e, int minimumConfidence) {
  e.knownCountValid = e.unknownCountValid = false;
  if (!e.listLoaded[kListKnown] || !e.listLoaded[kListUnknown]) return;
  e.knownCount = e.unknownCount = 0;
  for (int confidence = 4; confidence >= 1; --confidence) {
    if (confidence < minimumConfidence) continue;
    e.knownCount += e.confidenceCounts[4 - confidence][kListKnown];
    e.unknownCount += e.confidenceCounts[4 - confidence][kListUnknown];
  }
  e.knownCountValid = e.unknownCountValid = true;
}

std::string DatasetCellText(const DatasetEntry& e, int column) {
  switch (column) {
    case 0:
      return PrintfText("%i", e.rowNumber + 1);
    case 1:
      return e.path;
    case 2:
      return DateText(e);
    case 3:
      return StatusText(e.status);
    case 4:
      return Known(e.processingTimeKnown, PrintfText("%.2f", e.processingTime / 60.0));
    case 5:
      return Known(e.fwhmKnown, PrintfText("%.2f", e.fwhm));
    case 6:
      return Known(e.limitingMagnitudeKnown, PrintfText("%.1f", e.limitingMagnitude));
    case 7:
      return Known(e.knownCountValid, PrintfText("%i", e.knownCount));
    case 8:
      return Known(e.unknownCountValid, PrintfText("%i", e.unknownCount));
    default:
      return {};
  }
}

int CompareDatasets(const DatasetEntry& a, const DatasetEntry& b, int column) {
  switch (column) {
    case 0:
      return Order(a.rowNumber, b.rowNumber);
    case 1:
      return Order(a.path, b.path);
    case 2:
      return Order(a.observationTime, b.observationTime);
    case 3:
      return Order(a.status, b.status);
    case 4:
      return Order(a.processingTime, b.processingTime);
    case 5:
      return Order(a.fwhm, b.fwhm);
    case 6:
      return Order(a.limitingMagnitude, b.limitingMagnitude);
    case 7:
      return Order(a.knownCount, b.knownCount);
    case 8:
      return Order(a.unknownCount, b.unknownCount);
    default:
      return 0;
  }
}

std::uint32_t DatasetStatusColour(int status) {
  if (status == kStatusReady) return Rgb(226, 247, 115);
  if (status == kStatusReviewed) return Rgb(115, 247, 124);
  return Rgb(196, 196, 196);
}

void SortDatasetsByTime(std::vector<DatasetEntry>& entries) {
  std::stable_sort(entries.begin(), entries.end(),
                   [](const DatasetEntry& a, const DatasetEntry& b) {
                     return a.observationTime > b.observationTime;
                   });
}

}  // namespace review
