#include "reports/submitted_reports.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "foundation/paths.h"
#include "foundation/printf_text.h"

namespace fs = std::filesystem;

namespace {

// The integer at the start of the field as a C reader takes it: blanks, a sign, digits.
int FieldValue(std::string_view name, std::size_t from, std::size_t count) {
  if (from >= name.size()) return 0;
  std::string_view field = name.substr(from, count);
  while (!field.empty() && std::isspace(static_cast<unsigned char>(field.front())))
    field.remove_prefix(1);
  bool negative = false;
  if (!field.empty() && (field.front() == '-' || field.front() == '+')) {
    negative = field.front() == '-';
    field.remove_prefix(1);
  }
  int value = 0;
  for (char c : field) {
    if (!std::isdigit(static_cast<unsigned char>(c))) break;
    value = value * 10 + (c - '0');
  }
  return negative ? -value : value;
}

std::time_t LocalTime(const SubmittedReport& r) {
  std::tm t{};
  t.tm_year = r.year - 1900;
  t.tm_mon = r.month - 1;
  t.tm_mday = r.day;
  t.tm_hour = r.hour;
  t.tm_min = r.minute;
  t.tm_sec = r.second;
  t.tm_isdst = -1;
  return std::mktime(&t);
}

}  // namespace

SubmittedReport SubmittedReportFromName(std::string_view path) {
  const std::string name = GetFileNamePart(path);
  SubmittedReport r;
  r.path = std::string(path);
  r.year = FieldValue(name, 0, 4);
  r.month = FieldValue(name, 5, 2);
  r.day = FieldValue(name, 8, 2);
  r.hour = FieldValue(name, 11, 2);
  r.minute = FieldValue(name, 13, 2);
  r.second = FieldValue(name, 15, 2);
  r.time = LocalTime(r);
  return r;
}

std::vector<SubmittedReport> ListSubmittedReports(const std::string& folder) {
  std::vector<std::string> paths;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (!it->is_directory(ec)) paths.push_back(it->path().string());
  std::sort(paths.begin(), paths.end());
  std::vector<SubmittedReport> reports;
  reports.reserve(paths.size());
  for (const std::string& path : paths) reports.push_back(SubmittedReportFromName(path));
  std::stable_sort(reports.begin(), reports.end(),
                   [](const auto& a, const auto& b) { return a.time > b.time; });
  for (std::size_t i = 0; i < reports.size(); ++i) reports[i].row = static_cast<int>(i) + 1;
  return reports;
}

std::string SubmittedReportDate(const SubmittedReport& r) {
  return PrintfText("%i-%02i-%02i %02i:%02i:%02i", r.year, r.month, r.day, r.hour, r.minute,
                    r.second);
}
