#include "review/dataset_track_rows.h"

#include <cmath>
#include <cstring>

#include "foundation/printf_text.h"

namespace review {

namespace {

constexpr int kConfColumn = 3;

std::uint32_t Rgb(unsigned r, unsigned g, unsigned b) {
  return r | (g << 8) | (b << 16);
}

template <typename T>
int Order(const T& a, const T& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

int Bytes(const std::string& a, const std::string& b) {
  const int c = std::strcmp(a.c_str(), b.c_str());
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

const char* ConfidenceText(std::int32_t confidence) {
  switch (confidence) {
    case 4:
      return "High";
    case 3:
      return "Med";
    case 2:
      return "Low";
    case 1:
      return "None";
    default:
      return "---";
  }
}

}  // namespace

std::vector<DatasetTrackRow> VisibleTrackRows(const DatasetEntry& entry,
                                              const DatasetTrackFilter& filter) {
  std::vector<DatasetTrackRow> rows;
  for (const DatasetTrackRow& row : entry.tracks[kListAll]) {
    if (row.confidence < filter.minimumConfidence) continue;
    if (row.known ? !filter.showKnown : !filter.showUnknown) continue;
    rows.push_back(row);
  }
  return rows;
}

DatasetTrackRowTexts MakeDatasetTrackRowTexts(const DatasetTrackRow& row, int listIndex) {
  return {PrintfText("%i", listIndex + 1),
          PrintfText("%.2f", row.speed),
          PrintfText("%.2f", row.positionAngle),
          ConfidenceText(row.confidence),
          row.objectNumber,
          row.objectName};
}

std::optional<std::uint32_t> DatasetTrackConfidenceBackground(std::int32_t confidence, int column) {
  if (column != kConfColumn) return std::nullopt;
  switch (confidence) {
    case 1:
      return Rgb(191, 175, 170);
    case 2:
      return Rgb(248, 140, 114);
    case 3:
      return Rgb(226, 247, 115);
    case 4:
      return Rgb(115, 247, 124);
    default:
      return std::nullopt;
  }
}

double PositionAngleDistance(double pa) {
  return std::min(std::fmod(pa + 360.0, 360.0), std::fmod(360.0 - pa, 360.0));
}

int CompareDatasetTrackRows(const DatasetTrackRow& a, const DatasetTrackRow& b, int column) {
  switch (column) {
    case 0:
      return Order(a.viewerRow, b.viewerRow);
    case 1:
      return Order(a.speed, b.speed);
    case 2:
      return Order(PositionAngleDistance(a.positionAngle), PositionAngleDistance(b.positionAngle));
    case 3:
      return Order(a.confidence, b.confidence);
    case 4:
      return Bytes(a.objectNumber, b.objectNumber);
    case 5:
      return Bytes(a.objectName, b.objectName);
    default:
      return 0;
  }
}

}  // namespace review
