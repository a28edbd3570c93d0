#include "reports/settings_send_report.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>

#include "foundation/record_fields.h"
#include "tests/test_support.h"

namespace {

// The file as the documented offsets lay it out, built by hand.
std::vector<unsigned char> FileAtOffsets(std::int32_t version, const char* email,
                                         const char* message, std::int32_t mpcType,
                                         std::int32_t adesType, std::int32_t mode) {
  std::array<unsigned char, 4 + 2632> file{};
  PutField(file, 0, version);
  std::memcpy(file.data() + 4 + 0, email, std::strlen(email));
  std::memcpy(file.data() + 4 + 1024, message, std::strlen(message));
  PutField(file, 4 + 2048, mpcType);
  PutField(file, 4 + 2052, adesType);
  PutField(file, 4 + 2056, mode);
  return {file.begin(), file.end()};
}

TEST(SendReportSettingsTest, RecordSitsAtItsOffsets) {
  const auto file = FileAtOffsets(0x20000, "a@b.org, c@d.org", "NEOCP", 4, 7, 1);
  const SendReportSettings s{.ackEmail = "a@b.org, c@d.org",
                             .ackMessage = "NEOCP",
                             .mpc1992TargetType = 4,
                             .adesTargetType = 7,
                             .mode = SendMode::kTest};
  EXPECT_EQ(EncodeSendReportSettings(s), file);
  EXPECT_EQ(DecodeSendReportSettings(file), s);
}

TEST(SendReportSettingsTest, OtherVersionsAndShortFilesReadAsDefaults) {
  auto otherVersion = FileAtOffsets(0x10000, "a@b.org", "x", 1, 2, 1);
  auto shortFile = FileAtOffsets(0x20000, "a@b.org", "x", 1, 2, 1);
  shortFile.pop_back();
  for (const auto& bytes : {otherVersion, shortFile})
    EXPECT_EQ(DecodeSendReportSettings(bytes), SendReportSettings{});
}

TEST(SendReportSettingsTest, LongTextsAreCutToTheirFields) {
  const SendReportSettings s{.ackEmail = std::string(1500, 'e'),
                             .ackMessage = std::string(1100, 'm')};
  const auto bytes = EncodeSendReportSettings(s);
  ASSERT_EQ(bytes.size(), 4u + 2632u);
  const SendReportSettings back = DecodeSendReportSettings(bytes);
  EXPECT_EQ(back.ackEmail, std::string(1023, 'e'));
  EXPECT_EQ(back.ackMessage, std::string(1023, 'm'));
}

TEST(SendReportSettingsTest, SavedSettingsLoadBack) {
  varnu::test::ScopedDataDir data;
  EXPECT_EQ(LoadSendReportSettings(), SendReportSettings{});
  const SendReportSettings s{.ackEmail = "x@y.z", .adesTargetType = 9, .mode = SendMode::kTest};
  ASSERT_TRUE(SaveSendReportSettings(s));
  EXPECT_EQ(LoadSendReportSettings(), s);
}

}  // namespace
