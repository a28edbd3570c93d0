#include "reports/probable_satellite_report.h"

#include "reports/iod_report.h"

namespace {

// The failure's lines joined into one.
std::string OneLine(std::string text) {
  for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.replace(at, 2, "; ");
  return text;
}

}  // namespace

std::string FormatProbableSatelliteReport(std::span<ProbableSatelliteTrack> tracks,
                                          const MpcReportInputs& inputs,
                                          const IodReportSettings& settings) {
  const std::optional<ReportFailure> failure = CheckReportInputs(inputs);
  std::string out;
  for (ProbableSatelliteTrack& track : tracks) {
    out += track.heading + "\r\n";
    if (failure)
      out += "No IOD lines: " + OneLine(failure->text) + "\r\n";
    else
      out += FormatIodReport(track.observations, *inputs.observatory, inputs.persons, settings,
                             inputs.stackedSet);
    out += "\r\n";
  }
  return out;
}
