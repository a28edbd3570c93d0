#pragma once
// The plate-solve service's answer files: the request identifier of an upload, the queue value
// and the done file. Each reads only the first line of its file. The texts go to the plate-solve
// log, or to the progress log when toProgressLog is set.

#include <optional>
#include <string>
#include <string_view>

class RunStatusPort;

inline constexpr std::size_t kMaxRequestIdLength = 100;

// The two tokens that name a request at the service.
struct RequestId {
  std::string id1;
  std::string id2;
  std::string Text() const { return id1 + "-" + id2; }  // as the service paths hold it
};

// A request identifier, or the text that says why the line holds none.
struct ParsedRequestId {
  std::optional<RequestId> id;
  std::string error;
};
ParsedRequestId ParseRequestIdLine(std::string_view line);

// The first line of the file with its line end, at most maxChars characters; none when the file
// cannot be read.
std::optional<std::string> ReadFirstLine(std::string_view path, std::size_t maxChars);

void SendPlateSolveClientLog(const RunStatusPort& status, std::string text, bool toProgressLog);

std::optional<RequestId> LoadResponseFile(const RunStatusPort& status, std::string_view path,
                                          bool toProgressLog);
// The integer at the start of a queue file's first line, or why the file holds none.
struct QueueFileCode {
  int code = -1;
  const char* failure = nullptr;
};
QueueFileCode ReadQueueFile(std::string_view path);
// The refusal a queue code -3 to -6 stands for ("Blacklisted." ...); null for another code.
const char* QueueRefusalText(int code);
// The integer at the start of the first line; -1 after a message.
int CheckQueueFile(const RunStatusPort& status, std::string_view path, bool toProgressLog);
// 1 solved, 0 "NoSolution", -1 the file cannot be opened.
int CheckDoneFile(const RunStatusPort& status, std::string_view path, bool toProgressLog);
// The second line of a done file, the service's word on why it found no solution ("no match",
// "time limit of 120 s reached"): at most kMaxDoneReasonChars printable characters; empty when
// the file gives none.
inline constexpr std::size_t kMaxDoneReasonChars = 200;
std::string ReadDoneReason(std::string_view path);
