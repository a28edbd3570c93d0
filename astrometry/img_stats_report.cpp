#include "astrometry/img_stats_report.h"

#include "foundation/binary_io.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>

namespace {

constexpr const char* kCsvHeader =
    "in_x,in_y,ct_x,ct_y,tRA,tDE,cRA,cDE,eRA,eDE,MaxRes,tMag,cMag,dMag,adMag,Flux,FWHM,SNR_Obj,"
    "SNR_Pk\r\n";

std::array<double, kStatCsvValues> CsvValues(const StarStatRecord& r) {
  return {r.inX,    r.inY,  r.ctX,  r.ctY,  r.tRA,   r.tDE,  r.cRA,  r.cDE,       r.eRA,    r.eDE,
          r.maxRes, r.tMag, r.cMag, r.dMag, r.adMag, r.flux, r.fwhm, r.snrObject, r.snrPeak};
}

std::string Formatted(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

void ImgStatsReport::Add(const StarStatRecord& record, int maxStars) {
  if (static_cast<long long>(records_.size()) < maxStars) records_.push_back(record);
}

void ImgStatsReport::Finish() {
  double item = 1.0;
  for (StarStatRecord& r : records_) r.item = item++;
}

double ImgStatsReport::MedianAbsMagnitudeError() const {
  std::vector<double> values;
  for (const StarStatRecord& r : records_) values.push_back(r.adMag);
  if (values.empty()) return 0.0;
  if (values.size() == 2) return (values[0] + values[1]) / 2.0;
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

std::string ImgStatsReport::MedianLabel() const {
  return Formatted("Median(admag)=%f", MedianAbsMagnitudeError());
}

std::string ImgStatsReport::CsvText() const {
  std::string text = kCsvHeader;
  for (const StarStatRecord& r : records_) {
    const char* separator = "";
    for (double value : CsvValues(r)) {
      text += separator;
      text += Formatted("%f", value);
      separator = ",";
    }
    text += "\r\n";
  }
  return text;
}

bool ImgStatsReport::WriteCsv(std::string_view path) const {
  const std::string text = CsvText();
  return WriteFileAtomic(
      path, std::span(reinterpret_cast<const unsigned char*>(text.data()), text.size()));
}
