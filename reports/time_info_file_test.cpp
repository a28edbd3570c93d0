#include "reports/time_info_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/test_support.h"

namespace {

using varnu::test::Put;
using varnu::test::ReadFileBytes;
using varnu::test::ScopedDataDir;
using varnu::test::WriteFileBytes;

// Builds a file field by field at the offsets its version gives them.
struct FileBuilder {
  std::vector<unsigned char> bytes;
  template <typename T>
  FileBuilder& Add(T value) {
    const std::size_t at = bytes.size();
    bytes.resize(at + sizeof(T));
    Put<T>(bytes, at, value);
    return *this;
  }
};

// Version word and the fields every version holds: reference 2, offset on at 1.5 s,
// precision 1.
FileBuilder Common(std::int32_t version) {
  FileBuilder b;
  b.Add<std::int32_t>(version).Add<std::int32_t>(2).Add<std::uint8_t>(1).Add<double>(1.5);
  b.Add<std::int32_t>(1);
  return b;
}

// Gain 2.0, readout noise 6.0, thermal noise 0.1.
FileBuilder& AddCamera(FileBuilder& b) {
  return b.Add<double>(2.0).Add<double>(6.0).Add<double>(0.1);
}

// Timing values unlike every default, as the fields held before a file is read.
CameraTiming Preset() {
  CameraTiming t;
  t.cameraGain = 9.0;
  t.readoutNoise = 9.0;
  t.thermalNoise = 9.0;
  t.magnitudePrecision = 1;
  t.qFactor = 9.0;
  return t;
}

TEST(TimeInfoFileTest, OldestVersionResetsTheCameraConstants) {
  CameraTiming t = Preset();
  ASSERT_TRUE(ParseTimeInfo(Common(0x1ffff).bytes, t));
  EXPECT_EQ(t.dateObsReference, 2);
  EXPECT_TRUE(t.enableDateObsOffset);
  EXPECT_DOUBLE_EQ(t.dateObsOffset, 1.5);
  EXPECT_EQ(t.timestampPrecision, 1);
  EXPECT_DOUBLE_EQ(t.cameraGain, 1.0);
  EXPECT_DOUBLE_EQ(t.readoutNoise, 13.0);
  EXPECT_DOUBLE_EQ(t.thermalNoise, 0.0);
  EXPECT_EQ(t.magnitudePrecision, 1);  // not in the file: kept
  EXPECT_DOUBLE_EQ(t.qFactor, 9.0);
}

TEST(TimeInfoFileTest, VersionsReadTheirFields) {
  // 0x20000 camera; 0x20001 position precision; 0x20002 rmsTime; 0x20003 uncTime; 0x20004
  // camera type; 0x20005 magnitude precision after the position precision.
  FileBuilder v20000 = Common(0x20000);
  AddCamera(v20000);
  FileBuilder v20004 = Common(0x20004);
  AddCamera(v20004)
      .Add<std::int32_t>(1)
      .Add<std::uint8_t>(1)
      .Add<double>(0.2)
      .Add<std::uint8_t>(1)
      .Add<double>(0.3)
      .Add<std::int32_t>(101);
  FileBuilder v20005 = Common(0x20005);
  AddCamera(v20005)
      .Add<std::int32_t>(1)
      .Add<std::int32_t>(1)
      .Add<std::uint8_t>(1)
      .Add<double>(0.2)
      .Add<std::uint8_t>(0)
      .Add<double>(0.3)
      .Add<std::int32_t>(101);

  CameraTiming t = Preset();
  ASSERT_TRUE(ParseTimeInfo(v20000.bytes, t));
  EXPECT_DOUBLE_EQ(t.cameraGain, 2.0);
  EXPECT_DOUBLE_EQ(t.readoutNoise, 6.0);
  EXPECT_DOUBLE_EQ(t.thermalNoise, 0.1);
  EXPECT_EQ(t.positionPrecision, 0);

  CameraTiming defaults;
  ASSERT_TRUE(ParseTimeInfo(v20004.bytes, defaults));
  EXPECT_EQ(defaults.positionPrecision, 1);
  EXPECT_EQ(defaults.magnitudePrecision, 0);
  EXPECT_TRUE(defaults.includeRmsTime);
  EXPECT_DOUBLE_EQ(defaults.rmsTime, 0.2);
  EXPECT_TRUE(defaults.includeUncTime);
  EXPECT_DOUBLE_EQ(defaults.uncTime, 0.3);
  EXPECT_EQ(defaults.cameraType, kCameraTypeCmos);
  EXPECT_FALSE(defaults.applyQFactor);
  EXPECT_DOUBLE_EQ(defaults.qFactor, 1.0);
  EXPECT_FALSE(defaults.overrideBscale);
  EXPECT_DOUBLE_EQ(defaults.bscale, 1.0);
  EXPECT_FALSE(defaults.overrideBzero);
  EXPECT_DOUBLE_EQ(defaults.bzero, 32768.0);

  CameraTiming five;
  ASSERT_TRUE(ParseTimeInfo(v20005.bytes, five));
  EXPECT_EQ(five.positionPrecision, 1);
  EXPECT_EQ(five.magnitudePrecision, 1);
  EXPECT_TRUE(five.includeRmsTime);
  EXPECT_DOUBLE_EQ(five.rmsTime, 0.2);
  EXPECT_FALSE(five.includeUncTime);
  EXPECT_DOUBLE_EQ(five.uncTime, 0.3);
  EXPECT_EQ(five.cameraType, kCameraTypeCmos);
}

CameraTiming Distinct() {
  CameraTiming t;
  t.dateObsReference = 1;
  t.enableDateObsOffset = true;
  t.dateObsOffset = -0.75;
  t.timestampPrecision = 2;
  t.cameraGain = 1.25;
  t.readoutNoise = 4.5;
  t.thermalNoise = 0.125;
  t.positionPrecision = 1;
  t.magnitudePrecision = 1;
  t.includeRmsTime = true;
  t.rmsTime = 0.5;
  t.includeUncTime = true;
  t.uncTime = 0.25;
  t.cameraType = kCameraTypeCmos;
  t.applyQFactor = true;
  t.qFactor = 16.0;
  t.overrideBscale = true;
  t.bscale = 2.0;
  t.overrideBzero = true;
  t.bzero = -1024.0;
  return t;
}

TEST(TimeInfoFileTest, WrittenFileIsTheNewestLayout) {
  FileBuilder want = Common(0x20006);
  // Common wrote reference 2, precision 1; the record has 1 and 2.
  Put<std::int32_t>(want.bytes, 4, 1);
  Put<double>(want.bytes, 9, -0.75);
  Put<std::int32_t>(want.bytes, 17, 2);
  want.Add<double>(1.25).Add<double>(4.5).Add<double>(0.125);
  want.Add<std::int32_t>(1).Add<std::int32_t>(1);
  want.Add<std::uint8_t>(1).Add<double>(0.5).Add<std::uint8_t>(1).Add<double>(0.25);
  want.Add<std::int32_t>(101);
  want.Add<std::uint8_t>(1).Add<double>(16.0);
  want.Add<std::uint8_t>(1).Add<double>(2.0);
  want.Add<std::uint8_t>(1).Add<double>(-1024.0);
  ASSERT_EQ(want.bytes.size(), 102u);

  const std::vector<std::uint8_t> bytes = SerializeTimeInfo(Distinct());
  ASSERT_EQ(bytes.size(), 102u);
  for (std::size_t i = 0; i < bytes.size(); ++i) EXPECT_EQ(bytes[i], want.bytes[i]) << "byte " << i;

  ScopedDataDir data;
  ASSERT_TRUE(SaveTimeInfo(Distinct()));
  EXPECT_EQ(ReadFileBytes(data.path() / "conf_time_info.dat"), want.bytes);
  CameraTiming loaded;
  ASSERT_TRUE(LoadTimeInfo(loaded));
  EXPECT_EQ(SerializeTimeInfo(loaded), want.bytes);
}

TEST(TimeInfoFileTest, FilesThatAreNotRead) {
  std::vector<unsigned char> newest = SerializeTimeInfo(Distinct());
  std::vector<unsigned char> future = newest;
  Put<std::int32_t>(future, 0, 0x20007);
  std::vector<unsigned char> older = newest;
  Put<std::int32_t>(older, 0, 0x1fffe);
  std::vector<unsigned char> shortened(newest.begin(), newest.end() - 1);
  const struct {
    const char* name;
    std::vector<unsigned char> bytes;
  } cases[] = {
      {"later version", future},
      {"earlier version", older},
      {"one byte short", shortened},
      {"no version word", {0xff, 0xff}},
      {"empty", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CameraTiming t;
    EXPECT_FALSE(ParseTimeInfo(c.bytes, t));
    EXPECT_EQ(SerializeTimeInfo(t), SerializeTimeInfo(CameraTiming{}));  // nothing changed
  }
  ScopedDataDir data;
  CameraTiming t;
  EXPECT_FALSE(LoadTimeInfo(t));
  WriteFileBytes(data.path() / "conf_time_info.dat", future);
  EXPECT_FALSE(LoadTimeInfo(t));
}

}  // namespace
