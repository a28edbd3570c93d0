#pragma once
// The archive of submitted reports as a list: every file under reports_archived, dated by its
// name ("%i-%02i-%02i_%02i%02i%02i.txt").

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

struct SubmittedReport {
  std::string path;
  std::time_t time = 0;  // the name's fields as local time
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  int row = 0;  // "Num", from 1
};

// The date fields a file name yields; a field the name does not hold reads as 0.
SubmittedReport SubmittedReportFromName(std::string_view path);
// Every file at any depth below folder, newest first and numbered from 1; empty when the
// folder does not exist.
std::vector<SubmittedReport> ListSubmittedReports(const std::string& folder);
// "%i-%02i-%02i %02i:%02i:%02i".
std::string SubmittedReportDate(const SubmittedReport& report);
