#pragma once
// The measured catalog stars of one statistics run as the report keeps them: at most the
// run's max stars, in collection order, their median magnitude error and the CSV export.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct StarStatRecord {
  double inX = 0.0, inY = 0.0;  // predicted from the catalog by the first frame's solution
  double ctX = 0.0, ctY = 0.0;  // measured centroid
  double tRA = 0.0, tDE = 0.0;  // catalog, degrees
  double cRA = 0.0, cDE = 0.0;  // at the centroid, degrees
  double eRA = 0.0, eDE = 0.0;  // arcseconds
  double maxRes = 0.0;
  double tMag = 0.0, cMag = 0.0, dMag = 0.0, adMag = 0.0;
  double flux = 0.0;  // times the camera gain
  double fwhm = 0.0;
  double snrObject = 0.0, snrPeak = 0.0;
  double snrCcd = 0.0;  // kept, neither shown nor exported
  double item = 0.0;    // 1-based, set when the report is filled
};

inline constexpr std::size_t kStatCsvValues = 19;

class ImgStatsReport {
 public:
  // Kept while fewer than maxStars records are held, else dropped.
  void Add(const StarStatRecord& record, int maxStars);
  // Numbers the records 1, 2, 3 ... in collection order.
  void Finish();
  const std::vector<StarStatRecord>& records() const { return records_; }
  // 0 without records; for more than two the value at n / 2 of the ascending order.
  double MedianAbsMagnitudeError() const;
  std::string MedianLabel() const;
  // The header and one CR LF line per record of the 19 exported values.
  std::string CsvText() const;
  bool WriteCsv(std::string_view path) const;

 private:
  std::vector<StarStatRecord> records_;
};
