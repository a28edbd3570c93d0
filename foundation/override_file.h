#pragma once
// The override file override.txt: KEY=VALUE lines that replace settings for automatic and
// command-line runs, held by CConfig.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view kOverrideCurrentValue = "CURRENT_VALUE";
inline constexpr size_t kMaxOverrideKeyChars = 255;
inline constexpr size_t kMaxOverrideValueChars = 4095;

struct ConfigParameter {
  bool set = false;
  bool required = false;
  std::string key;
  std::string value;  // the default until the file sets it
};

// Every message goes to the logger; the automatic run passes CSkyloomDlg::ShowInfo.
using ConfigLogger = std::function<void(std::string_view)>;

class CConfig {
 public:
  explicit CConfig(ConfigLogger logger = {});

  void AddParameter(std::string_view key, bool required, std::string_view defaultValue);
  void AddDeprecatedKey(std::string_view key);

  // True when every line was accepted and every required parameter was given. Lines applied
  // before a refused line stay applied.
  bool LoadConfig(std::string_view path);
  // Applies one line; false only for an unknown key. A line that begins with a blank is
  // skipped; otherwise blanks around key and value are trimmed, the value is the text after
  // the last '=' up to a blank, and '#' starts a comment.
  bool ProcessKeyVal(std::string_view line);
  // The file's value, else the default; none (with a warning) for a key never registered.
  std::optional<std::string> GetValue(std::string_view key) const;
  // GetValue, and none also when the value says to keep the stored setting.
  std::optional<std::string> GetOverrideValue(std::string_view key) const;
  bool AllParametersInitialized() const;

  const std::vector<ConfigParameter>& Parameters() const { return parameters_; }

 private:
  void Log(std::string_view text) const;
  ConfigParameter* Find(std::string_view key);
  const ConfigParameter* Find(std::string_view key) const;

  std::vector<ConfigParameter> parameters_;
  std::vector<std::string> deprecatedKeys_;
  ConfigLogger logger_;
};

// Value conversions of the consumers.
bool IsCurrentOverrideValue(std::string_view value);
bool OverrideBool(std::string_view value);  // "TRUE" in any case; anything else is false
int OverrideInt(std::string_view value);
double OverrideReal(std::string_view value);

// The template of "Create Override File...": the required parameters with their values, then
// the optional ones, under framed headings, each line ended by CR LF.
std::string FormatOverrideTemplate(const CConfig& config);

// The keys of an automatic run in registration order. A key without currentValueDefault takes
// the run's current setting as its default.
struct OverrideKey {
  std::string_view key;
  bool required = false;
  bool currentValueDefault = false;
};
std::span<const OverrideKey> OverrideKeys();
inline constexpr std::string_view kDeprecatedOverrideKey = "PLTSVR_ENABLE_2ND_ATTEMPT";

// Registers OverrideKeys and the deprecated key; currentSetting gives the text of a run's
// current setting ("TRUE"/"FALSE", "%i" or "%f") for each key that defaults to it.
void RegisterOverrideKeys(CConfig& config,
                          const std::function<std::string(std::string_view key)>& currentSetting);

// override.txt beside the run folder, or the command line's third argument (quotes removed)
// when it holds at least four characters; the choice is logged.
std::string OverrideFilePath(std::string_view runFolder, std::string_view userPath,
                             const ConfigLogger& logger);
