#include "reports/report_text_file.h"

#include "foundation/checked_file_write.h"
#include "foundation/paths.h"

std::string CrLfLineEnds(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 40);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\r' && c != '\n') {
      out += c;
      continue;
    }
    out += "\r\n";
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
  }
  return out;
}

std::string ReportTextPath(std::string_view chosen) {
  return RemoveExtension(chosen) + ".txt";
}

std::optional<std::string> SaveReportText(std::string_view path, std::string_view text) {
  return WriteWholeFile(path, text, "Could not open file for writing");
}
