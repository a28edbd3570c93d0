#pragma once
// The express-mode switches and their three files in the data folder: "/expresss_conf.dat"
// (0x20004), "/expresss_conf_test_target.dat" (0x20002) and "/expresss_conf_advanced.dat"
// (0x1ffff), each an int32 version word followed by one byte per switch.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct ExpressModeSettings {
  bool debayer = false;
  bool calibrate = false;
  bool resize = false;
  bool align = false;
  bool plateSolve = false;
  bool drizzle = false;
  bool evalImages = false;
  bool injectTestTargets = false;
  bool shuffle = false;
  bool cleanUp = false;
};

constexpr std::int32_t kExpressConfVersion = 0x20004;
constexpr std::int32_t kExpressTestTargetVersion = 0x20002;
constexpr std::int32_t kExpressAdvancedVersion = 0x1ffff;

// The three files' bytes, in the order above.
std::vector<unsigned char> EncodeExpressConf(const ExpressModeSettings& s);
std::vector<unsigned char> EncodeExpressTestTarget(const ExpressModeSettings& s);
std::vector<unsigned char> EncodeExpressAdvanced(const ExpressModeSettings& s);
// Each takes its switches only from a file of its version that holds all its bytes; false
// (switches untouched) otherwise.
bool DecodeExpressConf(std::span<const unsigned char> bytes, ExpressModeSettings& s);
bool DecodeExpressTestTarget(std::span<const unsigned char> bytes, ExpressModeSettings& s);
bool DecodeExpressAdvanced(std::span<const unsigned char> bytes, ExpressModeSettings& s);

// Reads the three files over s; false, and the other two skipped, when the first is missing or
// of another version.
bool LoadExpressModeSettings(ExpressModeSettings& s);
bool SaveExpressModeSettings(const ExpressModeSettings& s);

// The EXPR_PERFORM_* keys: a value of "TRUE" sets its switch, any other value clears it, a
// key without a value leaves it.
using OverrideLookup = std::function<std::optional<std::string>(std::string_view key)>;
void ApplyExpressModeOverrides(ExpressModeSettings& s, const OverrideLookup& lookup);
