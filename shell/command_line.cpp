#include "shell/command_line.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <climits>
#include <cstdio>

#include "legacy/track_file_job.h"

namespace shell {
namespace {

constexpr std::array kModes{
    ModeInfo{1, 3, 4, "HandleCmdLine", false},
    ModeInfo{101, 3, 4, "HandleCmdLine", false},
    ModeInfo{201, 3, 4, "HandleCmdLine", false},
    ModeInfo{2, 5, 0, "DoListen", false},
    ModeInfo{3, 3, 0, "HandleCmdLine_ImgPreview"},
    ModeInfo{4, 3, 0, "TrackFileJob::HandleCmdLine", false},
    ModeInfo{5, 3, 0, "TrackFileJob::HandleCmdLine", false},
    ModeInfo{6, 3, 0, "TrackFileJob::HandleCmdLine", false},
    ModeInfo{7, 9, 0, "HandleCmdLine_Calibrate"},
    ModeInfo{8, 14, 0, "HandleCmdLine_Resize"},
    ModeInfo{9, 9, 10, "HandleCmdLine_Align"},
    ModeInfo{10, 6, 0, "HandleCmdLine_Merge"},
    ModeInfo{11, 5, 0, "HandleCmdLine_Crossmatch"},
    ModeInfo{12, 8, 0, "HandleCmdLine_Debayer"},
    ModeInfo{13, 7, 0, "HandleCmdLine_SOHO"},
    ModeInfo{14, 7, 0, "HandleCmdLine_ObsLinker"},
    ModeInfo{15, 6, 0, "HandleCmdLine_SourceExtract"},
    ModeInfo{16, 10, 0, "HandleCmdLine_Drizzle"},
    ModeInfo{17, 5, 0, "HandleCmdLine_Lua_Script"},
    ModeInfo{18, 4, 0, "HandleCmdLine_ImgKnownObj"},
};

constexpr int kWorkerNodeMode = 2;
constexpr int kImagePreviewMode = 3;
constexpr int kScriptMode = 17;

template <typename... Args>
std::string Format(const char* format, Args... args) {
  char buf[160];
  std::snprintf(buf, sizeof buf, format, args...);
  return buf;
}

}  // namespace

CommandLine CommandLine::FromMain(int argc, const char* const* argv) {
  std::vector<std::string> args;
  for (int i = 0; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
  return CommandLine(std::move(args));
}

std::string_view CommandLine::arg(int index) const {
  if (index < 0 || index >= argc()) return {};
  return args_[static_cast<size_t>(index)];
}

std::string RemoveQuotes(std::string_view text) {
  std::string out;
  std::copy_if(text.begin(), text.end(), std::back_inserter(out), [](char c) { return c != '"'; });
  return out;
}

int ReadDecimal(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = std::min<long long>(value * 10 + (text[i] - '0'), 1LL + INT_MAX);
  }
  if (negative) value = -value;
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

int ReadArgNumber(std::string_view text) {
  return ReadDecimal(RemoveQuotes(text));
}

std::optional<int> ReadWholeNumber(std::string_view text) {
  const std::string bare = RemoveQuotes(text);
  const char* first = bare.data() + (bare.starts_with('+') ? 1 : 0);
  const char* last = bare.data() + bare.size();
  int value = 0;
  const auto [end, error] = std::from_chars(first, last, value);
  if (error != std::errc{} || end != last) return std::nullopt;
  return value;
}

int ReadModeNumber(const CommandLine& cmdLine) {
  return ReadDecimal(cmdLine.arg(1));
}

bool GetCmdLineArg(const CommandLine& cmdLine, int index, std::string& out) {
  std::string_view arg = cmdLine.arg(index);
  if (arg.empty()) return false;
  out = RemoveQuotes(arg);
  return true;
}

std::string CmdLineArgText(const CommandLine& cmdLine, int index) {
  std::string text;
  GetCmdLineArg(cmdLine, index, text);
  return text;
}

bool IsAutoRunMode(int mode) {
  return mode == 1 || mode == 101 || mode == 201;
}

bool StartsHidden(const CommandLine& cmdLine, const AutoRunOptionsLoader& loadAutoRunOptions) {
  const int argc = cmdLine.argc();
  if (argc == 5) {
    const int mode = ReadArgNumber(cmdLine.arg(1));
    if (mode == kWorkerNodeMode) return true;
    if (mode == kScriptMode && ReadArgNumber(cmdLine.arg(2)) == 1) return true;
  }
  if ((argc == 3 || argc == 4) && IsAutoRunMode(ReadModeNumber(cmdLine)) && loadAutoRunOptions) {
    std::optional<int> flags = loadAutoRunOptions();
    return flags && (*flags & kAutoRunOperateInBackground) != 0;
  }
  return false;
}

std::optional<ModeInfo> FindModeInfo(int mode) {
  auto it = std::find_if(kModes.begin(), kModes.end(),
                         [mode](const ModeInfo& m) { return m.mode == mode; });
  if (it == kModes.end()) return std::nullopt;
  return *it;
}

std::optional<ModeInfo> CommandLineMode(const CommandLine& cmdLine) {
  if (cmdLine.argc() <= 1) return std::nullopt;
  return FindModeInfo(ReadModeNumber(cmdLine));
}

bool IsUnattendedStart(const CommandLine& cmdLine) {
  return CommandLineMode(cmdLine) || StartsHidden(cmdLine, {});
}

std::span<const ModeInfo> AllModes() {
  return kModes;
}

std::optional<std::string> CheckArgCount(int mode, int argc) {
  std::optional<ModeInfo> info = FindModeInfo(mode);
  if (!info || argc == info->argc || (info->alternateArgc != 0 && argc == info->alternateArgc)) {
    return std::nullopt;
  }
  if (info->alternateArgc != 0) {
    return Format("Error: Expected either [%i] or [%i] arguments; [%i] were supplied.", info->argc,
                  info->alternateArgc, argc);
  }
  return Format("Error: Expected [%i] arguments; [%i] were supplied.", info->argc, argc);
}

std::optional<std::string> HeadlessCommandLineError(const CommandLine& cmdLine) {
  if (cmdLine.argc() <= 1) return std::nullopt;
  const std::optional<ModeInfo> info = CommandLineMode(cmdLine);
  if (!info) {
    const std::string given(cmdLine.arg(1));
    return "Error: Mode [" + given + "] is not a known mode.";
  }
  const std::string caption = std::string(info->caption) + ": ";
  if (std::optional<std::string> mismatch = CheckArgCount(info->mode, cmdLine.argc()))
    return caption + *mismatch;
  if (IsAutoRunMode(info->mode) && CmdLineArgText(cmdLine, 2).empty())
    return caption + "Error: The folder argument is empty.";
  if (const auto job = ReadTrackFileJob(cmdLine.args()); job && job->path.empty())
    return caption + kEmptyTrackFileArgument;
  if (info->mode == kImagePreviewMode)
    return caption + "Error: The image preview needs a display; none was found.";
  return std::nullopt;
}

std::string NotAvailableMessage(int mode) {
  std::optional<ModeInfo> info = FindModeInfo(mode);
  if (!info) return Format("Mode %i is not a known mode.", mode);
  return Format("Mode %i (%.*s) is not available in this build.", mode,
                static_cast<int>(info->caption.size()), info->caption.data());
}

}  // namespace shell
