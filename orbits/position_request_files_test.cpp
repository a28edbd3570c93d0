#include "orbits/position_request_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "tests/test_support.h"

namespace {

using varnu::test::MessageBoxRecorder;
using varnu::test::ReadFileBytes;
using varnu::test::TempDir;
using varnu::test::WriteFileBytes;

struct Sandbox {
  TempDir dir;
  MessageBoxRecorder boxes;
  std::vector<OrbitRecord> records = std::vector<OrbitRecord>(5);
  std::vector<const OrbitRecord*> candidates;
  Observatory site;
  Sandbox() {
    for (const OrbitRecord& r : records) candidates.push_back(&r);
    site.mpcCode = "G96";
  }
  bool Write(const Observatory* observatory, const std::string& folder) {
    return WritePositionRequestFiles({}, folder, observatory, 2460230.5, candidates, 2, 1);
  }
  bool Has(const char* name) const { return std::filesystem::exists(dir.path() / name); }
};

TEST(PositionRequestFilesTest, RefusalsInTheirOrder) {
  Sandbox s;
  EXPECT_FALSE(s.Write(nullptr, s.dir.str()));
  EXPECT_FALSE(s.Write(&s.site, s.dir.str() + "/missing"));
  ASSERT_EQ(s.boxes.boxes().size(), 2u);
  EXPECT_EQ(s.boxes.boxes()[0].text,
            "Please specify Observatory information\r\nSettings->Observatory");
  EXPECT_EQ(s.boxes.boxes()[1].text,
            "Unable to open 'requested_ephem.txt' within FindOrb directory");
  for (const auto& box : s.boxes.boxes()) EXPECT_EQ(box.caption, "Error");
  EXPECT_FALSE(s.Has("requested_ephem.txt"));
  EXPECT_FALSE(s.Has("requested_orb_pos.txt"));
}

TEST(PositionRequestFilesTest, TheSiteAndThisInstancesShare) {
  Sandbox s;
  ASSERT_TRUE(s.Write(&s.site, s.dir.str()));
  EXPECT_TRUE(s.boxes.boxes().empty());
  const std::vector<unsigned char> ephem = ReadFileBytes(s.dir.path() / "requested_ephem.txt");
  const std::string text(ephem.begin(), ephem.end());
  EXPECT_TRUE(text.starts_with("START_DATE=none\r\n"));
  EXPECT_NE(text.find("MPC_CODE=G96\r\n"), std::string::npos);
  const std::vector<unsigned char> elements = ReadFileBytes(s.dir.path() / "requested_orb_pos.txt");
  ASSERT_GE(elements.size(), 16u);
  std::int32_t count = 0;
  std::memcpy(&count, elements.data() + 12, sizeof count);
  EXPECT_EQ(count, 2);  // candidates 1 and 3 of five, dealt to instance 1 of 2
  EXPECT_EQ(elements.size(), 16u + 2 * 312u);
}

TEST(PositionRequestFilesTest, AnEarlierResultIsRemoved) {
  Sandbox s;
  DeletePositionResult(s.dir.str());  // none there: nothing happens
  WriteFileBytes(s.dir.path() / "000-orb-pos-result.dat", {1, 2, 3});
  DeletePositionResult(s.dir.str());
  EXPECT_FALSE(s.Has("000-orb-pos-result.dat"));
}

}  // namespace
