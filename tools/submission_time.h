#pragma once
// The submission time of an observation identifier: its first eight base-62 characters hold a
// day in a calendar of 12 months of 31 days from 1800 and a time of day in milliseconds.

#include <string>
#include <string_view>

// The longest text in parentheses of the line (up to its first CR or LF); the flag says it
// has more than 9 characters.
bool ExtractObservationId(std::string_view line, std::string& id);

// "[YYYY-MM-DDTHH:MM:SS.sss] ", "[Invalid identifier] " for fewer than 8 characters, nothing
// for an empty identifier.
std::string DecodeSubmissionTime(std::string_view id);

// The result box text of the whole input: per line its prefix, the line and CR LF.
std::string SubmissionTimeReport(std::string_view input);
