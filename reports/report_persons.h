#pragma once
// The people named in every report, the contact addresses and the two rules that drop
// magnitudes from automatic observations: settings_persons_involved.dat (optionally one file per
// observatory), int32 version, then the 1680-byte record stored whole.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

inline constexpr const char* kReportPersonsFile = "settings_persons_involved.dat";
inline constexpr std::int32_t kReportPersonsVersion = 0x20003;
inline constexpr std::size_t kReportPersonsBytes = 1680;

// Stand-ins until the user names the real people; both pass the settings window's checks.
inline constexpr std::string_view kPlaceholderPersonName = "J. Doe";
inline constexpr std::string_view kPlaceholderEmail = "j.doe@example.com";

struct ReportPersons {
  // NUL-terminated narrow texts as the user typed them (first initial, then the last name).
  char measurers[400];
  char observers[400];
  char submitter[400];
  char contactEmail[100];
  char ac2Emails[100];  // the AC2 line's addresses
  std::uint8_t omitBelowFlux;
  std::uint8_t reserved1401[3];
  std::int32_t fluxLimit;
  std::uint8_t omitFarFromMedian;
  std::uint8_t reserved1409[7];
  double medianDeltaLimit;  // magnitudes
  std::uint8_t reserved1424[248];
  std::uint8_t observerFromFitsHeader;  // override the observer with the header's value
  std::uint8_t reserved1673[7];
};
static_assert(sizeof(ReportPersons) == kReportPersonsBytes);
static_assert(offsetof(ReportPersons, observers) == 400);
static_assert(offsetof(ReportPersons, submitter) == 800);
static_assert(offsetof(ReportPersons, contactEmail) == 1200);
static_assert(offsetof(ReportPersons, ac2Emails) == 1300);
static_assert(offsetof(ReportPersons, omitBelowFlux) == 1400);
static_assert(offsetof(ReportPersons, fluxLimit) == 1404);
static_assert(offsetof(ReportPersons, omitFarFromMedian) == 1408);
static_assert(offsetof(ReportPersons, medianDeltaLimit) == 1416);
static_assert(offsetof(ReportPersons, reserved1424) == 1424);
static_assert(offsetof(ReportPersons, observerFromFitsHeader) == 1672);

// Zeroes the record, then the placeholder names and address, both rules on, flux limit 50 and
// median-delta limit 1.25.
void SetDefaultReportPersons(ReportPersons& persons);

// Version 0x20003 and the record.
std::vector<unsigned char> EncodeReportPersonsFile(const ReportPersons& persons);
// Versions 0x20000 to 0x20003 over the defaults; false, with the defaults, for another version
// or a short file.
bool DecodeReportPersonsFile(std::span<const unsigned char> bytes, ReportPersons& persons);

// The defaults, then the file a reader takes (the observatory's copy when its flag says so).
// Without a file the names come from report_param_conf.dat when that exists; false when neither
// was read or the file's version is unknown.
bool LoadReportPersons(ReportPersons& persons);
// To the common file, or with perObservatory to the current observatory's copy.
bool SaveReportPersons(const ReportPersons& persons, bool perObservatory);
