#pragma once
// The process's command line and the rules for reading it: numbers, quote-free arguments,
// hidden start, and the table of processing modes with their argument counts.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// The argument vector, argv[0] (the program path) included.
class CommandLine {
 public:
  CommandLine() = default;
  explicit CommandLine(std::vector<std::string> args) : args_(std::move(args)) {}
  static CommandLine FromMain(int argc, const char* const* argv);

  int argc() const { return static_cast<int>(args_.size()); }
  // The argument, or empty text when index is out of range.
  std::string_view arg(int index) const;
  std::span<const std::string> args() const { return args_; }

 private:
  std::vector<std::string> args_;
};

std::string RemoveQuotes(std::string_view text);

// A leading decimal integer after optional white space and sign; 0 without digits. Values
// beyond the int range are clamped.
int ReadDecimal(std::string_view text);

// ReadDecimal after removing every double-quote character.
int ReadArgNumber(std::string_view text);

// The argument without double quotes when it is a decimal integer and nothing else (a sign
// allowed) within the int range; nullopt otherwise.
std::optional<int> ReadWholeNumber(std::string_view text);

// argv[1] read directly as a decimal integer (quotes not removed); 0 when missing.
int ReadModeNumber(const CommandLine& cmdLine);

// argv[index] without double-quote characters. False, out untouched, when the argument is
// empty or missing. There is no length limit.
bool GetCmdLineArg(const CommandLine& cmdLine, int index, std::string& out);
// argv[index] without double-quote characters; empty when missing.
std::string CmdLineArgText(const CommandLine& cmdLine, int index);

// Reads the automatic-run settings' option flags; nullopt when they cannot be read.
using AutoRunOptionsLoader = std::function<std::optional<int>()>;

constexpr int kAutoRunOperateInBackground = 8;

// Modes 1, 101 and 201: the automatic run over a folder.
bool IsAutoRunMode(int mode);

// True when the program runs hidden: a worker node, a background script, or an automatic run
// whose settings say "Operate in background". The loader is called only for an automatic run.
bool StartsHidden(const CommandLine& cmdLine, const AutoRunOptionsLoader& loadAutoRunOptions);

struct ModeInfo {
  int mode = 0;
  int argc = 0;              // the expected count, argv[0] included
  int alternateArgc = 0;     // a second allowed count, or 0
  std::string_view caption;  // the consumer's name, used as the message caption
  // False for the consumers that ignore a command line with another count.
  bool reportsCountMismatch = true;
};

// The processing mode's entry, or nullopt for a number that names no mode.
std::optional<ModeInfo> FindModeInfo(int mode);

std::span<const ModeInfo> AllModes();

// The processing mode argv[1] names; nullopt for a plain start or a number that names no mode.
std::optional<ModeInfo> CommandLineMode(const CommandLine& cmdLine);

// True when nobody is at the screen to answer a box: a processing mode or a hidden start.
bool IsUnattendedStart(const CommandLine& cmdLine);

// The argument-count message when argc does not fit the mode; nullopt when it fits or the
// mode is unknown.
std::optional<std::string> CheckArgCount(int mode, int argc);

// What is wrong with a command line that nobody at a screen could correct, as "caption: text":
// a first argument that names no mode, an argument count that does not fit the mode, an empty
// folder of the automatic run or track file of a track-file job, or an image preview, which needs a
// display. nullopt for a plain start and for a command line that fits its mode.
std::optional<std::string> HeadlessCommandLineError(const CommandLine& cmdLine);

// The line the shell prints for a mode whose subsystem is not part of this build.
std::string NotAvailableMessage(int mode);

}  // namespace shell
