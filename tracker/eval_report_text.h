#pragma once
// The texts of the image evaluation report: the table cells of a result set and the verdict
// lines, as runs of text with the way each is shown.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tracker/eval_images_settings.h"
#include "tracker/eval_report_judgement.h"
#include "tracker/eval_result.h"

constexpr int kEvalReportColumns = 16;
constexpr int kEvalMatchColumn = 4;   // Match_Total; Inner and Outer follow
constexpr int kEvalShiftColumn = 13;  // Shift_Total; Inner and Outer follow

struct EvalReportColumn {
  const char* heading;
  int width;
};
extern const std::array<EvalReportColumn, kEvalReportColumns> kEvalReportColumnTable;

// The category a column of three shows: 0 total, 1 inner, 2 outer.
const EvalResult& EvalCategory(const EvalResultSet& set, int category);

// "Summary", "Stacked" or the row number from 1, then the fifteen value cells.
std::array<std::string, kEvalReportColumns> EvalReportCells(const EvalResultSet& set, int row);

// Values are shown bold, on the colour of their range when they have one.
struct EvalTextRun {
  std::string text;
  bool value = false;
  std::optional<EvalRange> range;
};
using EvalTextRuns = std::vector<EvalTextRun>;

inline constexpr std::string_view kEvalReportHeader =
    "                          Total | Inner | Outer | Description";

// The header line, then the first image's plate residuals with their verdict.
EvalTextRuns EvalFirstImageLines(const EvalResultSet& first, const EvalImagesSettings& s,
                                 const EvalImagesVerdicts& verdicts);
// The summary's six lines; the stack limiting magnitudes come from the stacked image's set.
EvalTextRuns EvalSummaryLines(const EvalResultSet& summary, const EvalResultSet& stacked,
                              const EvalImagesSettings& s, const EvalImagesVerdicts& verdicts);
