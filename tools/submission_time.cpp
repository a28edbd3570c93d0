/*
 * Turns observation identifiers into readable submission times. SubmissionTimeReport splits the
 * input at CR or LF, skips empty lines and takes as identifier a long enough text in parentheses,
 * or else the whole line. DecodeSubmissionTime then reads a day count and a count of seconds from
 * base-62 triples, and milliseconds from two more digits.
 */
#include "tools/submission_time.h"

#include <cstdio>

namespace {

int Base62(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  if (c >= 'a' && c <= 'z') return c - 'a' + 36;
  return 0;
}

int Base62Triple(std::string_view t) {
  return Base62(t[0]) * 3844 + Base62(t[1]) * 62 + Base62(t[2]);
}

constexpr std::size_t kMaxLine = 4095;
constexpr std::size_t kMaxId = 1023;

}  // namespace

bool ExtractObservationId(std::string_view line, std::string& id) {
  id.clear();
  std::string collecting;
  bool open = false;
  for (char c : line) {
    if (c == '\r' || c == '\n') break;
    if (c == '(') {
      open = true;
      collecting.clear();
    } else if (c == ')' && open) {
      open = false;
      // Strictly longer, so of two equally long texts the first stays. Text without a closing
      // parenthesis never gets here.
      if (collecting.size() > id.size()) id = collecting;
    } else if (open && collecting.size() < kMaxId) {
      collecting += c;
    }
  }
  return id.size() > 9;
}

std::string DecodeSubmissionTime(std::string_view id) {
  if (id.empty()) return {};
  if (id.size() < 8) return "[Invalid identifier] ";
  const int d = Base62Triple(id.substr(0, 3));
  const int s = Base62Triple(id.substr(3, 3));
  const double seconds = s % 60 + (Base62(id[6]) * 62 + Base62(id[7])) / 1000.0;
  char text[96];
  // Day 403 gives 403 / 372 = 1, so 1801; the remainder 31 gives month 2 and day 1.
  std::snprintf(text, sizeof text, "[%i-%02i-%02iT%02i:%02i:%6.3f] ", 1800 + d / 372,
                (d % 372) / 31 + 1, (d % 372) % 31 + 1, s / 3600, (s % 3600) / 60, seconds);
  return text;
}

std::string SubmissionTimeReport(std::string_view input) {
  std::string out;
  std::size_t start = 0;
  while (start <= input.size()) {
    std::size_t end = input.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = input.size();
    std::string_view line = input.substr(start, end - start);
    if (!line.empty()) {
      if (line.size() > kMaxLine) line = line.substr(0, kMaxLine);
      std::string id;
      // A short match leaves id filled although the call returns false, so the whole line must
      // replace it.
      if (!ExtractObservationId(line, id)) id = std::string(line);
      out += DecodeSubmissionTime(id);
      out.append(line);
      out += "\r\n";
    }
    start = end + 1;
  }
  return out;
}
