#pragma once
// The file operations of the observation text form: saving its text, converting ADES rows to
// 80-column lines, one designation for every line, truncating for an orbit computation, the
// filter of a query response against the analysed observations, and the designation and name
// checks of saving to a repository. Each transform reads an input file and writes an output
// file; a failure is the text to show.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "reports/obs_line.h"

// Read by the 80-column reader when it accepts the file, else by the ADES reader; nothing for
// neither format or a file that cannot be read.
std::optional<ObsLineList> ReadObsFileEitherFormat(std::string_view path);

// True when the file exists, holds at least 2 bytes and does not end with CR LF.
bool NeedsLineBreak(std::string_view path);

// The text with its line ends as CR LF and without one trailing LF and then one trailing CR;
// with append, "\r\n" goes first when NeedsLineBreak(path). False only when the file cannot be
// opened or written.
bool SaveObsText(std::string_view path, std::string_view text, bool append);

// Every ADES row of input as an 80-column line under its own designation, into output.
std::optional<std::string> ConvertAdesObsFile(std::string_view input, std::string_view output);

// Every 80-column observation of input under one 12-column designation field (the first
// observation's when none is given), into output. ADES input is refused.
std::optional<std::string> ApplyCommonDesignationFile(std::string_view input,
                                                      std::string_view output,
                                                      std::optional<std::string_view> designation);

// The observations of input (80-column or ADES) thinned to spanYears around referenceTime (the
// latest observation when 0), written as 80-column lines under their own designations.
std::optional<std::string> TruncateObsFile(std::string_view input, std::string_view output,
                                           std::int64_t referenceTime, double spanYears);

// Removes from the 80-column response file every observation of a station of the analysed file
// at most 3600 s from one of its observations, and writes the rest back. False, leaving the
// response as it was, when either file cannot be read or the response cannot be written.
bool FilterResponseAgainstAnalysed(std::string_view response, std::string_view analysed);

// The first observation's designation as reports write it, without outer blanks; false for a
// file of neither format or without observations.
bool ReadFirstObsDesignation(std::string_view path, std::string& designation);

// A name that may become a file name in a repository folder: not empty, no "..", no '/' or
// '\\', no control character.
bool IsRepositoryObjectName(std::string_view name);
