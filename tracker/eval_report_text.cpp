/*
 * Turns result sets, settings and verdicts into the report's text: cells for the table, and runs
 * of text for the lines under the header. AddLine builds each value line, taking the field to show
 * as a member pointer and the colouring rule as a function. The verdicts are passed in and not
 * worked out here, so they must belong to the sets given with them.
 */
#include "tracker/eval_report_text.h"

#include <functional>
#include <utility>

#include "foundation/printf_text.h"

namespace {

using Range = std::function<EvalRange(double)>;

EvalTextRun Plain(std::string text) {
  return {std::move(text), false, std::nullopt};
}

// One line: the label, the three values of total, inner and outer, then the description.
// Without a range the values are shown uncoloured.
void AddLine(EvalTextRuns& runs, std::string_view label, const EvalResultSet& set,
             double EvalResult::*field, bool whole, const Range& range, std::string_view text) {
  // A line is eight runs: the label, three pairs of value and separator, and the description that
  // ends the line.
  runs.push_back(Plain(std::string(label)));
  for (int c = 0; c < 3; ++c) {
    const double value = EvalCategory(set, c).*field;
    // The cast drops the fraction, but the range is taken from the full value: with limits 60 and
    // 25, a match of 60.4 is shown as 60 and still counts as good.
    runs.push_back({whole ? PrintfText("%5i", static_cast<int>(value)) : PrintfText("%5.2f", value),
                    true, range ? std::optional(range(value)) : std::nullopt});
    runs.push_back(Plain(" | "));
  }
  runs.push_back(Plain(std::string(text) + "\r\n"));
}

}  // namespace

// The order here is the order of the cells in EvalReportCells; kEvalMatchColumn and
// kEvalShiftColumn are positions in it and must move with the headings.
const std::array<EvalReportColumn, kEvalReportColumns> kEvalReportColumnTable = {{
    {"Image", 60},
    {"N_Total", 60},
    {"N_Inner", 60},
    {"N_Outer", 60},
    {"Match_Total", 80},
    {"Match_Inner", 80},
    {"Match_Outer", 80},
    {"FWHM_Total", 80},
    {"FWHM_Inner", 80},
    {"FWHM_Outer", 80},
    {"Mag_Total", 80},
    {"Mag_Inner", 80},
    {"Mag_Outer", 80},
    {"Shift_Total", 80},
    {"Shift_Inner", 80},
    {"Shift_Outer", 80},
}};

// Any category other than 0 and 1 gives outer. The reference points into the set, which must
// outlive it.
const EvalResult& EvalCategory(const EvalResultSet& set, int category) {
  return category == 0 ? set.total : category == 1 ? set.inner : set.outer;
}

std::array<std::string, kEvalReportColumns> EvalReportCells(const EvalResultSet& set, int row) {
  std::array<std::string, kEvalReportColumns> cells;
  cells[0] = set.index == kEvalSummaryIndex   ? "Summary"
             : set.index == kEvalStackedIndex ? "Stacked"
                                              : PrintfText("%i", row + 1);
  for (int c = 0; c < 3; ++c) {
    const EvalResult& r = EvalCategory(set, c);
    // Five groups of three start at columns 1, 4, 7, 10 and 13, so the outer shift lands in column
    // 15, the last.
    cells[1 + c] = PrintfText("%i", r.matchCount);
    cells[kEvalMatchColumn + c] = PrintfText("%i", static_cast<int>(r.matchPercent));
    cells[7 + c] = PrintfText("%.2f", r.medianFwhm);
    cells[10 + c] = PrintfText("%.1f", r.limitMag);
    // The first image has no shift; its residual is the plate's.
    cells[kEvalShiftColumn + c] = PrintfText("%.2f", set.index == 0 ? 0.0 : r.medianResidual);
  }
  return cells;
}

EvalTextRuns EvalFirstImageLines(const EvalResultSet& first, const EvalImagesSettings& s,
                                 const EvalImagesVerdicts& verdicts) {
  EvalTextRuns runs{Plain(std::string(kEvalReportHeader) + "\r\n")};
  // In the first image's set medianResidual is a plate residual, hence the T1_PS and T2_PS limits;
  // the summary shows the same field through ShiftRange.
  AddLine(
      runs, "Plate Solution Residuals: ", first, &EvalResult::medianResidual, false,
      [&](double v) { return LowerIsBetterRange(v, s.T1_PS, s.T2_PS); },
      verdicts.platePassed ? "[  OK  ] The plate solution is usable"
                           : "[FAILED] The plate solution is outside tolerance");
  return runs;
}

EvalTextRuns EvalSummaryLines(const EvalResultSet& summary, const EvalResultSet& stacked,
                              const EvalImagesSettings& s, const EvalImagesVerdicts& verdicts) {
  EvalTextRuns runs;
  // The labels are padded to 26 characters, so the values line up in a fixed-width font.
  AddLine(
      runs, "Matching Star Percentage: ", summary, &EvalResult::matchPercent, true,
      [&](double v) { return MatchRange(v, s); },
      verdicts.matchPassed ? "[  OK  ] The percentage of matching stars is within tolerance."
                           : "[FAILED] The percentage of matching stars is outside tolerance.");
  AddLine(
      runs, "             Image shift: ", summary, &EvalResult::medianResidual, false,
      [&](double v) { return ShiftRange(v, s); },
      verdicts.shiftPassed ? "[  OK  ] The median image shift is within tolerance."
                           : "[FAILED] The alignment of the images is outside tolerance.");
  // An empty range leaves the values uncoloured, as the settings hold no limits for this field.
  AddLine(runs, "              Image FWHM: ", summary, &EvalResult::medianFwhm, false, {},
          "The full-width half maximum (FWHM) of the images, in arcseconds.");
  AddLine(runs, "               Image SNR: ", summary, &EvalResult::medianSnr, false, {},
          "Median target signal-to-noise ratio (SNR).");
  AddLine(runs, "      Limiting magnitude: ", summary, &EvalResult::limitMag, false, {},
          PrintfText("The magnitude of sources at SNR=%.1f (relies on star catalog settings)",
                     s.Target_SNR));
  AddLine(runs, "Stack limiting magnitude: ", stacked, &EvalResult::limitMag, false, {},
          "The limiting magnitude achieved when stacking the images.");
  return runs;
}
