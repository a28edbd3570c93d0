#include "orbits/sat_id_settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/test_support.h"

namespace {

std::vector<unsigned char> Record(std::int32_t version, const std::string& path) {
  std::vector<unsigned char> bytes(kSatIdSettingsBytes, 0);
  varnu::test::Put<std::int32_t>(bytes, 0, version);
  varnu::test::PutText(bytes, 4, path);
  varnu::test::Put<std::int32_t>(bytes, 4100, 5);
  varnu::test::Put(bytes, 4104, 1.5);
  varnu::test::Put(bytes, 4112, 0.25);
  return bytes;
}

std::vector<unsigned char> Short(std::vector<unsigned char> bytes) {
  bytes.pop_back();
  return bytes;
}

TEST(SatIdSettingsTest, RecordsAreReadAtTheirOffsets) {
  const std::string unterminated(4096, 'x');
  const struct {
    const char* name;
    std::vector<unsigned char> bytes;
    bool read;
    std::string path;
  } cases[] = {
      {"whole record", Record(kSatIdSettingsVersion, "/opt/sat_id/sat_id"), true,
       "/opt/sat_id/sat_id"},
      {"path filling its field", Record(kSatIdSettingsVersion, unterminated), true, unterminated},
      {"other version", Record(0x20000, "/opt/sat_id"), false, ""},
      {"short file", Short(Record(kSatIdSettingsVersion, "/a")), false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto settings = DecodeSatIdSettings(c.bytes);
    ASSERT_EQ(settings.has_value(), c.read);
    if (!c.read) continue;
    EXPECT_EQ(settings->exePath, c.path);
    EXPECT_EQ(settings->maxMatchesPerObject, 5);
    EXPECT_EQ(settings->maxRadius, 1.5);
    EXPECT_EQ(settings->maxMotionMismatch, 0.25);
  }
}

TEST(SatIdSettingsTest, MissingFileKeepsTheDefaults) {
  varnu::test::ScopedDataDir data;
  SatIdSettings settings;
  settings.exePath = "kept";
  EXPECT_FALSE(LoadSatIdSettings(settings));
  EXPECT_EQ(settings.exePath, "kept");
  EXPECT_EQ(settings.maxMatchesPerObject, 3);
  EXPECT_EQ(settings.maxRadius, 3.0);
  EXPECT_EQ(settings.maxMotionMismatch, 0.01);
  varnu::test::WriteFileBytes(SatIdSettingsPath(), Record(kSatIdSettingsVersion, "/x/sat_id"));
  ASSERT_TRUE(LoadSatIdSettings(settings));
  EXPECT_EQ(settings.exePath, "/x/sat_id");
}

template <typename T>
T At(const std::vector<unsigned char>& bytes, std::size_t offset) {
  T value{};
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

TEST(SatIdSettingsTest, SavedFileHoldsTheFieldsAtTheirOffsets) {
  const struct {
    const char* name;
    std::string path;
    std::string stored;
  } cases[] = {
      {"short path", "/opt/sat id/sat_id", "/opt/sat id/sat_id"},
      {"path longer than its field", std::string(5000, 'p'), std::string(4095, 'p')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    varnu::test::ScopedDataDir data;
    // An older, longer path must not show through after the terminator.
    SatIdSettings settings{0.125, 7.5, 9, std::string(4000, 'o')};
    ASSERT_TRUE(SaveSatIdSettings(settings));
    settings.exePath = c.path;
    ASSERT_TRUE(SaveSatIdSettings(settings));
    const auto bytes = varnu::test::ReadFileBytes(SatIdSettingsPath());
    ASSERT_EQ(bytes.size(), 4120u);
    EXPECT_EQ(At<std::int32_t>(bytes, 0), 0x1ffff);
    const auto* text = reinterpret_cast<const char*>(bytes.data() + 4);
    EXPECT_EQ(std::string(text, strnlen(text, 4096)), c.stored);
    EXPECT_EQ(At<std::int32_t>(bytes, 4100), 9);
    EXPECT_EQ(At<double>(bytes, 4104), 7.5);
    EXPECT_EQ(At<double>(bytes, 4112), 0.125);
    SatIdSettings read;
    ASSERT_TRUE(LoadSatIdSettings(read));
    EXPECT_EQ(read.exePath, c.stored);
  }
}

}  // namespace
