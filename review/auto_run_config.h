#pragma once
// The automatic run's configuration for the program's life: the settings record, the override
// file's key/value set and the object-match overrides it gave. The automatic-run window edits
// it; the settings loaders of other subsystems read its overrides.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/override_file.h"
#include "tracker/auto_run_settings.h"

// Never stored; each flag tells whether the override file gave the value.
struct ObjectMatchOverrides {
  double distance = 1.5;
  double speed = 1.0;
  double angle = 30.0;
  bool distanceGiven = false, speedGiven = false, angleGiven = false;

  bool operator==(const ObjectMatchOverrides&) const = default;
};

class AutoRunConfig {
 public:
  AutoRunSettings settings;
  ObjectMatchOverrides objectMatch;
  // The folder that holds a command-line run's input folder; empty outside one.
  std::string parentFolder;

  bool LoadSettings() { return LoadAutoRunSettings(settings); }
  bool SaveSettings() const { return SaveAutoRunSettings(settings); }

  // A new key/value set in place of the previous one, every key registered with the current
  // settings as defaults.
  CConfig& BuildOverrideConfig(ConfigLogger logger);
  const CConfig* OverrideConfig() const { return overrides_.get(); }
  // The set while a run is active, else null: what the settings loaders take.
  const CConfig* ActiveOverrides(bool runActive) const;
  // The key's text while a run is active, unless it says CURRENT_VALUE; else none.
  std::optional<std::string> GetOverrideValue(std::string_view key, bool runActive) const;

  // One line into the data folder's log and, during a command-line run, the parent folder's.
  void WriteLog(std::string_view text) const;

 private:
  std::unique_ptr<CConfig> overrides_;
};

// The text a key defaults to: "TRUE"/"FALSE", "%i" or "%f" of its setting, else CURRENT_VALUE.
std::string CurrentOverrideText(const AutoRunSettings& settings, std::string_view key);
void RegisterOverrideParameters(const AutoRunSettings& settings, CConfig& config);
// The keys of the record, in registration order, with the tracker-type rule; a CURRENT_VALUE
// keeps the setting.
void ApplyAutoRunOverrides(AutoRunSettings& settings, const CConfig& config);

struct OverrideFileRequest {
  std::string_view inputFolder;
  std::string_view userPath;  // the command line's override argument; empty when none
  bool runActive = true;
  ConfigLogger logger;
  std::function<void()> observatoryChanged;  // a kept observatory selection
};
// Reads the override file into a new key/value set and copies its values into the
// configuration. False, with the settings untouched, when the file is missing or refused; the
// set is kept with the lines applied before a refused line, for the other subsystems.
bool LoadOverrideFile(AutoRunConfig& config, const OverrideFileRequest& request);
