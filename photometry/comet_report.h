#pragma once
// The comet results file: the name line, the ICQ line with its template, the square-aperture
// and Af(rho) tables in the FoCAS layout and the growth-curve table, written whole.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "photometry/comet_growth.h"

struct FocasColumn {
  double magnitude = 0.0;
  double error = 0.0;
};

struct FocasReportInputs {
  std::string number, name;            // the window's fields
  std::optional<std::string> icqLine;  // with a first frame; the line with its CR LF
  std::string mpcCode;
  std::string catalogName;
  std::string bandLetter;
  double sunMagnitude = -27.09;
  std::string designation;  // as the run started
  double observationTime = 0.0;
  std::array<FocasColumn, 6> squares{};  // 10x10 ... 60x60 arcsec
  double rsr = 0.0;
  double fc = 0.0;
  int frameCount = 1;
  double fwhm = 0.0;  // arcsec
  double earthDistance = 0.0, sunDistance = 0.0;
  double ap = 0.0;  // arcsec
  double mag = 0.0;
  double cm = 0.0, cmError = 0.0;
  std::vector<ComaGrowthPoint> growth;
  bool includeMagError = true;
  bool includeFlux = true;
};

// "C/2020 F3 (NEOWISE)", one of them, or "Unspecified comet name.", with CR LF.
std::string FocasNameLine(std::string_view number, std::string_view name);
// "CMC15" ... "ATLAS2", "?" for another kind.
std::string_view FocasCatalogName(int catalogKind);
// The whole file text.
std::string FormatFocasReport(const FocasReportInputs& in);
// "/comet_photometry_results_focas_format.txt" in the data folder.
std::string FocasResultsPath();
// Writes the file whole; the error text of the box, or nothing.
std::optional<std::string> WriteFocasReport(std::string_view path, std::string_view text);
