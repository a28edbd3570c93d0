#include "astrometry/plate_solve_response.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/binary_io.h"
#include "improc/progress_log.h"

namespace {

// The first line with its line end, as fgets reads it into a buffer of maxChars + 1 bytes;
// an empty text when the file holds no line, nothing when it cannot be read.
bool IsEmptyLine(std::string_view line) {
  return line.find_first_not_of("\r\n") == std::string_view::npos;
}

}  // namespace

std::optional<std::string> ReadFirstLine(std::string_view path, std::size_t maxChars) {
  const auto head = ReadFileHead(path, maxChars);
  if (!head) return std::nullopt;
  std::string line(head->begin(), head->end());
  if (const auto end = line.find('\n'); end != std::string::npos) line.resize(end + 1);
  return line;
}

ParsedRequestId ParseRequestIdLine(std::string_view line) {
  const auto unrecognized = [](int code) {
    return ParsedRequestId{
        std::nullopt, "LoadResponseFile: Unrecognized response (" + std::to_string(code) + ")."};
  };
  if (line.find("Not a valid request") != std::string_view::npos)
    return {std::nullopt, "LoadResponseFile: Not a valid request."};
  const std::size_t open = line.find('[');
  if (open == std::string_view::npos) return unrecognized(101);
  const std::size_t dash = line.find('-', open + 1);
  if (dash == std::string_view::npos) return unrecognized(102);
  const std::size_t first = dash - open - 1;
  if (first < 1 || first > kMaxRequestIdLength) return unrecognized(103);
  const std::size_t close = line.find(']', dash + 1);
  if (close == std::string_view::npos) return unrecognized(104);
  const std::size_t second = close - dash - 1;
  if (second < 1 || second > kMaxRequestIdLength) return unrecognized(105);
  return {RequestId{std::string(line.substr(open + 1, first)),
                    std::string(line.substr(dash + 1, second))},
          {}};
}

void SendPlateSolveClientLog(const RunStatusPort& status, std::string text, bool toProgressLog) {
  if (toProgressLog)
    SendProgressLog(status, std::move(text));
  else
    SendPlateSolveLog(status, std::move(text));
}

std::optional<RequestId> LoadResponseFile(const RunStatusPort& status, std::string_view path,
                                          bool toProgressLog) {
  const auto line = ReadFirstLine(path, 4094);
  if (!line || line->empty()) {
    SendPlateSolveClientLog(status,
                            line ? "LoadResponseFile: Unable to read response file"
                                 : "LoadResponseFile: Unable to open response file",
                            toProgressLog);
    return std::nullopt;
  }
  ParsedRequestId parsed = ParseRequestIdLine(*line);
  if (!parsed.id) SendPlateSolveClientLog(status, std::move(parsed.error), toProgressLog);
  return parsed.id;
}

QueueFileCode ReadQueueFile(std::string_view path) {
  const auto line = ReadFirstLine(path, 4094);
  const char* failure = !line           ? "CheckQueueFile: Could not open received response file."
                        : line->empty() ? "CheckQueueFile: Invalid response file received (1)"
                        : IsEmptyLine(*line) ? "CheckQueueFile: Invalid response file received (2)"
                                             : nullptr;
  if (failure) return {-1, failure};
  return {std::atoi(line->c_str()), nullptr};
}

const char* QueueRefusalText(int code) {
  switch (code) {
    case -3:
      return "Blacklisted.";
    case -4:
      return "Too many requests in the past 1 min.";
    case -5:
      return "Too many requests in the past 15 min.";
    case -6:
      return "Too many requests in the past 1 hour.";
    default:
      return nullptr;
  }
}

int CheckQueueFile(const RunStatusPort& status, std::string_view path, bool toProgressLog) {
  const QueueFileCode read = ReadQueueFile(path);
  if (read.failure) SendPlateSolveClientLog(status, read.failure, toProgressLog);
  return read.code;
}

int CheckDoneFile(const RunStatusPort& status, std::string_view path, bool toProgressLog) {
  const auto line = ReadFirstLine(path, 1022);
  if (!line) {
    SendPlateSolveClientLog(status, "CheckDoneFile: Could not open received response file.",
                            toProgressLog);
    return -1;
  }
  return line->find("NoSolution") != std::string::npos ? 0 : 1;
}

std::string ReadDoneReason(std::string_view path) {
  const auto head = ReadFileHead(path, 1024 + kMaxDoneReasonChars + 2);
  if (!head) return {};
  const std::string_view text(reinterpret_cast<const char*>(head->data()), head->size());
  const std::size_t start = text.find('\n');
  if (start == std::string_view::npos) return {};
  std::string_view line = text.substr(start + 1);
  line = line.substr(0, line.find_first_of("\r\n"));
  std::string reason;
  for (const char c : line.substr(0, std::min(line.size(), kMaxDoneReasonChars)))
    if (c >= ' ' && c <= '~') reason += c;
  return reason;
}
