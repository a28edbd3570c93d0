#include "review/express_mode_settings.h"

#include "foundation/binary_io.h"
#include "foundation/paths.h"

namespace {

using S = ExpressModeSettings;

struct SettingsFile {
  const char* name;
  std::int32_t version;
  std::vector<bool S::*> switches;
  std::size_t reserved;  // zero bytes after the switches
};

const SettingsFile& ConfFile() {
  static const SettingsFile f{"/expresss_conf.dat",
                              kExpressConfVersion,
                              {&S::calibrate, &S::resize, &S::align, &S::plateSolve, &S::cleanUp},
                              0};
  return f;
}

const SettingsFile& TestTargetFile() {
  static const SettingsFile f{"/expresss_conf_test_target.dat",
                              kExpressTestTargetVersion,
                              {&S::injectTestTargets, &S::shuffle},
                              0};
  return f;
}

const SettingsFile& AdvancedFile() {
  static const SettingsFile f{"/expresss_conf_advanced.dat",
                              kExpressAdvancedVersion,
                              {&S::debayer, &S::evalImages, &S::drizzle},
                              2};
  return f;
}

std::vector<unsigned char> Encode(const SettingsFile& f, const S& s) {
  ByteWriter w;
  w.Int32(f.version);
  for (bool S::*flag : f.switches) w.Byte(s.*flag ? 1 : 0);
  w.Zeros(f.reserved);
  return w.Take();
}

bool Decode(const SettingsFile& f, std::span<const unsigned char> bytes, S& s) {
  ByteReader r(bytes);
  if (r.Int32() != f.version || r.remaining() < f.switches.size()) return false;
  for (bool S::*flag : f.switches) s.*flag = *r.Byte() != 0;
  return true;
}

std::size_t FileSize(const SettingsFile& f) {
  return 4 + f.switches.size() + f.reserved;
}

bool Load(const SettingsFile& f, S& s) {
  auto bytes = ReadFileHead(DataFolderFile(f.name), FileSize(f));
  return bytes && Decode(f, *bytes, s);
}

bool Save(const SettingsFile& f, const S& s) {
  return WriteFileAtomic(DataFolderFile(f.name), Encode(f, s));
}

struct OverrideKey {
  const char* key;
  bool S::*flag;
};
constexpr OverrideKey kOverrideKeys[] = {
    {"EXPR_PERFORM_DEBAYER", &S::debayer},
    {"EXPR_PERFORM_CALIBRATE", &S::calibrate},
    {"EXPR_PERFORM_RESIZE", &S::resize},
    {"EXPR_PERFORM_PLATE_SOLVE", &S::plateSolve},
    {"EXPR_PERFORM_ALIGN", &S::align},
    {"EXPR_PERFORM_DRIZZLE", &S::drizzle},
    {"EXPR_PERFORM_EVAL_IMAGES", &S::evalImages},
    {"EXPR_PERFORM_INJECT_TEST_TGT", &S::injectTestTargets},
    {"EXPR_PERFORM_SHUFFLE_IMAGES", &S::shuffle},
};

}  // namespace

std::vector<unsigned char> EncodeExpressConf(const S& s) {
  return Encode(ConfFile(), s);
}
std::vector<unsigned char> EncodeExpressTestTarget(const S& s) {
  return Encode(TestTargetFile(), s);
}
std::vector<unsigned char> EncodeExpressAdvanced(const S& s) {
  return Encode(AdvancedFile(), s);
}
bool DecodeExpressConf(std::span<const unsigned char> bytes, S& s) {
  return Decode(ConfFile(), bytes, s);
}
bool DecodeExpressTestTarget(std::span<const unsigned char> bytes, S& s) {
  return Decode(TestTargetFile(), bytes, s);
}
bool DecodeExpressAdvanced(std::span<const unsigned char> bytes, S& s) {
  return Decode(AdvancedFile(), bytes, s);
}

bool LoadExpressModeSettings(S& s) {
  if (!Load(ConfFile(), s)) return false;
  Load(TestTargetFile(), s);
  Load(AdvancedFile(), s);
  return true;
}

bool SaveExpressModeSettings(const S& s) {
  bool ok = Save(ConfFile(), s);
  ok = Save(TestTargetFile(), s) && ok;
  return Save(AdvancedFile(), s) && ok;
}

void ApplyExpressModeOverrides(S& s, const OverrideLookup& lookup) {
  if (!lookup) return;
  for (const OverrideKey& k : kOverrideKeys)
    if (std::optional<std::string> value = lookup(k.key)) s.*k.flag = *value == "TRUE";
}
