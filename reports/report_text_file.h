#pragma once
// Saving a report window's text to a file of the user's choice.

#include <optional>
#include <string>
#include <string_view>

// Every line end (LF, CR or CR LF) as CR LF: how a report reads out of a text control.
std::string CrLfLineEnds(std::string_view text);

// The chosen path with ".txt" in place of its extension.
std::string ReportTextPath(std::string_view chosen);
// Writes the text as it stands, without terminator or line-end translation. Nothing when
// written, else the text to show: the file could not be created, or a write failed (naming it).
std::optional<std::string> SaveReportText(std::string_view path, std::string_view text);
