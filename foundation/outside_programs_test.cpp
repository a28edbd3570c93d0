#include "foundation/outside_programs.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/test_support.h"

namespace {

TEST(OutsideProgramsTest, X264PathIsASettingWithTheSystemDefault) {
  varnu::test::ScopedDataDir data;
  EXPECT_EQ(LoadOutsidePrograms().x264, "/usr/bin/x264");
  const std::string text =
      "# encoders\n"
      "x264 = /opt/x264/bin/x264   # built here\r\n"
      "x265=/usr/bin/x265\n";
  varnu::test::WriteFileBytes(data.path() / "outside_programs.txt", {text.begin(), text.end()});
  testing::internal::CaptureStderr();
  EXPECT_EQ(LoadOutsidePrograms().x264, "/opt/x264/bin/x264");
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("line 3 not read"), std::string::npos) << errors;
  EXPECT_EQ(errors.find("line 2 "), std::string::npos) << errors;
}

}  // namespace
