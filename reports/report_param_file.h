#pragma once
// report_param_conf.dat (data folder, 741 bytes, no version word): the station, location,
// telescope and person names the "Observatory Information" window last accepted; the
// observatory status sits alone in report_param_conf_obs_status.dat (one int32).

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "reports/observatory.h"

inline constexpr const char* kReportParamFile = "report_param_conf.dat";
inline constexpr const char* kReportParamStatusFile = "report_param_conf_obs_status.dat";
inline constexpr std::size_t kReportParamBytes = 741;

struct ReportParams {
  // Narrow texts, at most 99 bytes each in the file.
  std::string mpcCode;
  int status = kObsStatusHaveCode;  // kept in the status file; the roving byte follows it
  std::string name;
  double longitude = 0.0;  // unsigned degrees
  int lonHemisphere = 0;   // 0 east, 1 west
  double latitude = 0.0;   // unsigned degrees
  int latHemisphere = 0;   // 0 north, 1 south
  double height = 0.0;     // metres
  std::string submitter, observers, measurers;
  std::string design;
  double aperture = 0.0;  // metres
  std::string focalRatio;

  bool operator==(const ReportParams&) const = default;
};

struct DecodedReportParams {
  ReportParams params;
  bool roving = false;  // the file's roving byte
};

// The 741 bytes, roving byte 1 for status kObsStatusRoving; the design as it stands.
std::vector<unsigned char> EncodeReportParams(const ReportParams& params);
// Nothing for a file shorter than 741 bytes; the status is left at its default.
std::optional<DecodedReportParams> DecodeReportParams(std::span<const unsigned char> bytes);

// False, with params unchanged, when report_param_conf.dat is missing or short. The status
// comes from the status file, else from the roving byte; a stored 2 reads as 1. The telescope
// prefix is cut from the design.
bool LoadReportParams(ReportParams& params);
// Cuts the telescope prefix from the design, then writes both files; a file that cannot be
// written is skipped.
void SaveReportParams(ReportParams& params);
