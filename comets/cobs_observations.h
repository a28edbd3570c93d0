#pragma once
// The comet observations that COBS holds for one designation, a page at a time: the request
// URL, the answer kept as result_comet_object.txt in the data folder, and its JSON read into
// rows of the "Comet Results" window.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "comets/http_get_to_memory.h"

struct CometObsEntry {
  double time = 0.0;  // seconds since 1970 UTC, with fraction
  double magnitude = 0.0;
  std::string observer;                                      // observer.icq_name
  std::string comet;                                         // comet.fullname
  int row = 0;                                               // after sorting
  std::vector<std::pair<std::string, std::string>> details;  // the 38 rows of the record
};

struct CobsPageInfo {
  int page = 1;
  int pages = 1;
  int start = 0;
  int end = 0;
  int recordsTotal = 0;
};

enum class CobsParse { kOk, kInvalid, kServiceError };

inline constexpr const char* kCobsObjectRefused = "Unable to retrieve the specified object.";

std::string CobsObservationListUrl(std::string_view base, std::string_view designation, int page);
std::string CometObjectResultFile();

// The page into the result file; false for no answer or a status other than 200.
bool DownloadCometObservations(std::string_view base, std::string_view designation, int page,
                               const HttpGetLimits& limits);

// Appends the answer's observations; info keeps what the answer does not give. kServiceError
// for an answer carrying "code", kInvalid for text that is not JSON or an info value that is not
// a whole number from 0 that an int holds.
CobsParse ParseCometObservations(std::string_view text, CobsPageInfo& info,
                                 std::vector<CometObsEntry>& out);

// Newest first, equal times in answer order, rows numbered from 0.
void SortNewestFirst(std::vector<CometObsEntry>& entries);
// The list's order by column: 0 row, 1 time, 2 magnitude (NaN last), 3 observer.
bool CometObsLess(const CometObsEntry& a, const CometObsEntry& b, int column);

// "%i-%02i-%02i %02i:%02i:%02i" of a time, each part cut, not rounded.
std::string CometObsDateText(double time);
