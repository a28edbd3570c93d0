#pragma once
// Observations of another format (MPC 80-column, ADES PSV, R.D.E., U.K.) written as an IOD
// report: comment lines for stations without a known position, one station line per station,
// one IOD line per observation in the source's order.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "reports/iod_line.h"
#include "reports/obs_line.h"
#include "reports/observatory_codes.h"
#include "satellites/iod_source_format.h"
#include "satellites/sat_sites.h"

struct IodConversionInputs {
  IodReportSettings settings{};
  std::vector<SatSite> sites;  // station positions of R.D.E. and U.K. observations
  ObsCodeList obsCodes;        // station positions of MPC 80-column and ADES observations
};

// The report text, CR LF lines.
std::string FormatObservationsAsIod(std::span<const ObsLine> observations, IodSourceFormat format,
                                    const IodConversionInputs& inputs);

// The observations of the file read with the format's reader; nothing when it cannot be read
// or holds none.
std::optional<ObsLineList> ReadObservationsOfFormat(std::string_view path, IodSourceFormat format);
// "Unable to load observations.\r\nPlease check that they are in ... format."
std::string_view UnreadableObservationsText(IodSourceFormat format);

// Rewrites the file at path, read in the format, as an IOD report with the IOD settings, the
// sites file and the ObsCodes list as stored. Nothing when written; else the text to show, the
// file then left as it was.
std::optional<std::string> ConvertReportFileToIod(std::string_view path, IodSourceFormat format);
