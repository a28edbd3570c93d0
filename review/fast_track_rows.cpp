#include "review/fast_track_rows.h"

#include <cmath>
#include <string_view>

#include "foundation/orbit_record.h"
#include "foundation/printf_text.h"
#include "review/fast_track_confidence.h"
#include "satellites/sat_list_rows.h"

namespace review {

const std::array<FastTrackColumn, kFastTrackColumns> kFastTrackColumnTable = {{
    {"Num", 50},
    {"Speed", 70},
    {"PA", 60},
    {"ObjSpeed", 50},
    {"ObjPA", 50},
    {"ObjNum", 90},
    {"ObjName", 120},
    {"ObjDist", 70},
    {"Offset(s)", 60},
    {"FirstHit", 60},
    {"X", 50},
    {"Y", 50},
    {"NumHits", 60},
    {"Score", 60},
    {"Confidence", 80},
    {"Distance", 80},
}};

namespace {

bool ShowsSatellite(const FastTrackRecord& t) {
  return t.HasSatText() && !t.SatMatches.empty();
}

void FillObjectTexts(const FastTrackRecord& t, FastTrackRowTexts& row) {
  if (ShowsSatellite(t)) {
    row[3] = PrintfText("%.2f", static_cast<double>(t.SatRate));
    row[4] = PrintfText("%.1f", static_cast<double>(t.SatPA));
    row[5] = t.SatName.value_or("");
    row[6] = t.SatDesignation.value_or("");
    row[7] = PrintfText("%.3f", static_cast<double>(t.SatMatches.front().distance));
    row[8] = SatTimeOffsetText(t.SatTimeOffset);
  } else if (const OrbitRecord* o = t.KnownMatch) {
    row[3] = PrintfText("%.2f", o->computedSpeed);
    row[4] = PrintfText("%.1f", o->computedAngle);
    row[5] = o->numberText;
    row[6] = o->name;
    row[7] = PrintfText("%.3f", static_cast<double>(t.KnownDistance));
    row[8] = "n/a";
  } else {
    for (int c = 3; c <= 8; ++c) row[c] = "---";
  }
}

template <typename T>
int CompareNumbers(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

// A missing text sorts after a present one.
int CompareTexts(const std::optional<std::string_view>& a,
                 const std::optional<std::string_view>& b) {
  if (!a || !b) return a ? -1 : (b ? 1 : 0);
  const int c = a->compare(*b);  // char_traits<char> compares as unsigned char
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

double ObjectSpeedKey(const FastTrackRecord& t) {
  if (t.HasSatText()) return t.SatRate;
  return t.KnownMatch ? t.KnownMatch->computedSpeed : 0.0;
}

double ObjectPaKey(const FastTrackRecord& t) {
  if (t.HasSatText()) return t.SatPA;
  return t.KnownMatch ? t.KnownMatch->computedAngle : 0.0;
}

std::optional<std::string_view> FirstTextKey(const FastTrackRecord& t) {
  if (t.HasSatText()) return *t.SatName;
  if (t.KnownMatch) return t.KnownMatch->numberText;
  return std::nullopt;
}

std::optional<std::string_view> SecondTextKey(const FastTrackRecord& t) {
  if (t.HasSatText()) {
    if (t.SatDesignation) return *t.SatDesignation;
    return std::nullopt;
  }
  if (t.KnownMatch) return t.KnownMatch->name;
  return std::nullopt;
}

double ObjectDistanceKey(const FastTrackRecord& t) {
  if (ShowsSatellite(t)) return t.SatMatches.front().distance;
  return t.KnownMatch ? t.KnownDistance : 0.0;
}

double OffsetKey(const FastTrackRecord& t) {
  return t.IsMatched() ? t.SatTimeOffset : 0.0;
}

}  // namespace

FastTrackRowTexts MakeFastTrackRowTexts(const FastTrackRecord& t) {
  FastTrackRowTexts row;
  row[0] = PrintfText("%i", t.RowNumber);
  row[1] = PrintfText("%.2f", static_cast<double>(t.Rate));
  row[2] = PrintfText("%.1f", static_cast<double>(t.PA));
  FillObjectTexts(t, row);
  row[9] = PrintfText("Img%i", t.HitImage[0] + 1);
  row[10] = PrintfText("%.0f", static_cast<double>(t.HitX[0]));
  row[11] = PrintfText("%.0f", static_cast<double>(t.HitY[0]));
  row[12] = PrintfText("%i", t.HitCount);
  row[13] = PrintfText("%.0f", static_cast<double>(t.Score));
  row[14] = std::string(FastTrackConfidenceText(t.ConfidenceClass));
  row[15] = t.MatchValue < 1.0 ? std::string("---") : PrintfText("%.2f", t.MatchValue - 1.0);
  return row;
}

int CompareFastTrackRows(const FastTrackRecord& a, const FastTrackRecord& b, int column) {
  switch (column) {
    case 0:
      return CompareNumbers(a.RowNumber, b.RowNumber);
    case 1:
      return CompareNumbers(a.Rate, b.Rate);
    case 2:
      return CompareNumbers(a.PA, b.PA);
    case 3:
      return CompareNumbers(ObjectSpeedKey(a), ObjectSpeedKey(b));
    case 4:
      return CompareNumbers(ObjectPaKey(a), ObjectPaKey(b));
    case 5:
      return CompareTexts(FirstTextKey(a), FirstTextKey(b));
    case 6:
      return CompareTexts(SecondTextKey(a), SecondTextKey(b));
    case 7:
      return CompareNumbers(ObjectDistanceKey(a), ObjectDistanceKey(b));
    case 8:
      return CompareNumbers(OffsetKey(a), OffsetKey(b));
    case 9:
      return CompareNumbers(a.HitImage[0], b.HitImage[0]);
    case 10:
      return CompareNumbers(a.HitX[0], b.HitX[0]);
    case 11:
      return CompareNumbers(a.HitY[0], b.HitY[0]);
    case 12:
      return CompareNumbers(a.HitCount, b.HitCount);
    case 13:
      return CompareNumbers(a.Score, b.Score);
    case 14:
      return CompareNumbers(a.ConfidenceClass, b.ConfidenceClass);
    case 15:
      return CompareNumbers(a.MatchValue, b.MatchValue);
    default:
      return 0;
  }
}

std::string FastTrackCounterText(int index, int count) {
  return PrintfText("Track %i/%i", index, count);
}

std::optional<std::uint32_t> FastTrackConfidenceBackground(std::int32_t confidenceClass, int column,
                                                           bool colorize) {
  if (!colorize || column != kFastTrackConfidenceColumn) return std::nullopt;
  switch (confidenceClass) {
    case 1:
      return 0x00AAAFBFu;  // RGB(191, 175, 170)
    case 2:
      return 0x00728CF8u;  // RGB(248, 140, 114)
    case 3:
      return 0x0073F7E2u;  // RGB(226, 247, 115)
    case 4:
      return 0x007CF773u;  // RGB(115, 247, 124)
    default:
      return std::nullopt;
  }
}

}  // namespace review
