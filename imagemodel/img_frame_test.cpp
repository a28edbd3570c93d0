#include "imagemodel/img_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "compute/compute_device.h"
#include "imagemodel/fits_test_files.h"
#include "imagemodel/img_frame_set_loader.h"
#include "tests/test_support.h"

namespace {

using varnu::test::Append;
using varnu::test::FitsCardText;
using varnu::test::FitsDataBytes;
using varnu::test::FitsHeaderBytes;
using varnu::test::ImageCards;

void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// A 16-bit image whose stored value at (x, y) is x + 100 y - 32768 (mapped: x + 100 y),
// except the last pixel, stored 32767.
std::string WritePositionImage(const std::string& dir, int width, int height,
                               const std::vector<std::string>& more = {},
                               const std::string& name = "img001.fits") {
  std::vector<std::int16_t> samples;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      samples.push_back(static_cast<std::int16_t>(x + 100 * y - 32768));
  samples.back() = 32767;
  std::vector<unsigned char> bytes = FitsHeaderBytes(ImageCards(16, width, height, more));
  Append(bytes, FitsDataBytes(samples));
  const std::string path = dir + "/" + name;
  WriteBytes(path, bytes);
  return path;
}

struct LoadedSet {
  ComputeDevice device;
  ImgFrame frame;
  LoadedSet(int width, int height, FrameBufferFill fill = FrameBufferFill::kZeroed) {
    EXPECT_TRUE(device.Init(std::uint64_t(width) * height * 2, 1, width, height, true, fill));
    frame.AttachDevice(&device);
  }
  int At(int x, int y) const { return frame.pixels()[std::size_t(y) * frame.width() + x]; }
};

std::string CardValue(const ImgFrame& frame, std::string_view keyword) {
  auto value = frame.header()->Lookup(keyword);
  return value ? ParseFitsValue(*value) : std::string("<none>");
}

const std::vector<std::string> kDateCards = {FitsCardText("DATE-OBS", "'2023-01-15T03:04:05.25'"),
                                             FitsCardText("EXPTIME", "30")};

TEST(ImgFrameLoad, SixteenBitFileLoadsFullRangeWithTimeAndExposure) {
  varnu::test::TempDir dir;
  const std::string path = WritePositionImage(dir.str(), 100, 80, kDateCards);
  LoadedSet set(100, 80);
  ASSERT_EQ(set.frame.LoadFits(path, 0), ImgFrame::kLoaded);
  EXPECT_EQ(set.frame.width(), 100);
  EXPECT_EQ(set.frame.height(), 80);
  EXPECT_EQ(set.At(0, 0), 0);
  EXPECT_EQ(set.At(99, 79), 65535);
  EXPECT_EQ(set.At(7, 3), 307);
  EXPECT_NEAR(set.frame.obsTime(), 1673751845.25, 1e-6);
  EXPECT_DOUBLE_EQ(set.frame.exposure(), 30.0);
  EXPECT_EQ(set.frame.dateParts().year, 2023);
  EXPECT_EQ(set.frame.dateParts().second, 5);
  EXPECT_EQ(set.frame.bitpix(), 16);
  const SearchBorder& border = set.frame.searchBorder();
  EXPECT_EQ(border.xMax, 70);
  EXPECT_EQ(border.yMax, 50);
  // BITPIX stays second, left-justified after "= ".
  const FitsCard& bitpix = set.frame.header()->cards()[1];
  EXPECT_EQ(bitpix.keyword, "BITPIX  ");
  EXPECT_EQ(bitpix.value.substr(0, 5), "= 16 ");
}

TEST(ImgFrameLoad, WiderBitpixBecomesSixteenInHeader) {
  varnu::test::TempDir dir;
  std::vector<unsigned char> bytes = FitsHeaderBytes(ImageCards(-32, 4, 2));
  Append(bytes, FitsDataBytes(std::vector<float>{-5.f, 0.f, 1.9f, 100.f, 70000.f, 3.f, 2.f, 1.f}));
  WriteBytes(dir.str() + "/f.fits", bytes);
  LoadedSet set(4, 2);
  ASSERT_EQ(set.frame.LoadFits(dir.str() + "/f.fits", 0), ImgFrame::kLoaded);
  EXPECT_EQ(set.frame.header()->cards()[1].value.substr(0, 5), "= 16 ");
  std::int32_t bitpix = 0;
  EXPECT_TRUE(set.frame.header()->GetInt("BITPIX", bitpix));
  EXPECT_EQ(bitpix, 16);
}

struct ForcedCase {
  int width, height;
  int frameX, frameY;
  int expected;  // -1: the file pixel x + 100 y is not expected; a literal value is
};

TEST(ImgFrameLoad, ForcedSizeIsCutOrPaddedFromTheCentre) {
  varnu::test::TempDir dir;
  const std::string path = WritePositionImage(dir.str(), 100, 80);
  const ForcedCase cases[] = {
      {50, 40, 0, 0, 25 + 100 * 20},   {50, 40, 49, 39, 74 + 100 * 59},
      {50, 40, 10, 5, 35 + 100 * 25},  {120, 100, 9, 50, 0},
      {120, 100, 10, 50, 100 * 40},    {120, 100, 109, 50, 99 + 100 * 40},
      {120, 100, 110, 50, 0},          {120, 100, 50, 9, 0},
      {120, 100, 50, 10, 40},          {120, 100, 50, 89, 40 + 100 * 79},
      {120, 100, 50, 90, 0},           {99, 79, 0, 0, 0},
      {99, 79, 98, 78, 98 + 100 * 78},
  };
  for (const ForcedCase& c : cases) {
    // The run's buffer is not cleared: the padding must not come from it.
    LoadedSet set(c.width, c.height, FrameBufferFill::kUnset);
    std::ranges::fill(set.device.Frames(), std::uint16_t{0xBEEF});
    set.frame.SetForcedSize(c.width, c.height);
    ASSERT_EQ(set.frame.LoadFits(path, 0), ImgFrame::kLoaded);
    EXPECT_EQ(set.At(c.frameX, c.frameY), c.expected)
        << c.width << "x" << c.height << " at " << c.frameX << "," << c.frameY;
  }
}

TEST(ImgFrameLoad, FailuresGiveTheirCodeAndLeaveTheFrameReleased) {
  varnu::test::TempDir dir;
  const std::string good = WritePositionImage(dir.str(), 10, 10);
  std::vector<unsigned char> bitpix24 = FitsHeaderBytes(ImageCards(24, 10, 10));
  Append(bitpix24, std::vector<unsigned char>(2880, 0));
  WriteBytes(dir.str() + "/b24.fits", bitpix24);
  std::vector<unsigned char> shortData = FitsHeaderBytes(ImageCards(16, 10, 10));
  shortData.resize(shortData.size() + 20);
  WriteBytes(dir.str() + "/short.fits", shortData);
  WriteBytes(dir.str() + "/text.fits", {'h', 'e', 'l', 'l', 'o'});

  struct Case {
    std::string path;
    int slice;
    std::int32_t code;
  } cases[] = {
      {dir.str() + "/b24.fits", 0, ImgFrame::kBadBitpix},
      {dir.str() + "/missing.fits", 0, ImgFrame::kNoHeader},
      {dir.str() + "/text.fits", 0, ImgFrame::kNoHeader},
      {dir.str() + "/short.fits", 0, ImgFrame::kNoPixels},
      {good, 1, ImgFrame::kNoPixels},  // the buffer holds one slice only
  };
  for (const Case& c : cases) {
    LoadedSet set(10, 10);
    ASSERT_EQ(set.frame.LoadFits(good, 0), ImgFrame::kLoaded);
    EXPECT_EQ(set.frame.LoadFits(c.path, c.slice), c.code) << c.path;
    EXPECT_EQ(set.frame.width(), 0) << c.path;
    EXPECT_EQ(set.frame.bitpix(), 0) << c.path;
    EXPECT_EQ(set.frame.path(), c.path);
  }
}

TEST(ImgFrameLoad, ExposureTemperatureAndScalingFallBack) {
  struct Case {
    std::vector<std::string> cards;
    double exposure, temperature, bzero, bscale;
  } cases[] = {
      {{FitsCardText("EXPOSURE", "12.5")}, 12.5, 0, 0, 1},
      {{FitsCardText("EXPTIME", "3"), FitsCardText("EXPOSURE", "4")}, 3, 0, 0, 1},
      {{FitsCardText("SET-TEMP", "-10")}, 0, -10, 0, 1},
      {{FitsCardText("CCD-TEMP", "-20"), FitsCardText("SET-TEMP", "-10")}, 0, -20, 0, 1},
      {{FitsCardText("BZERO", "32768"), FitsCardText("BSCALE", "1")}, 0, 0, 32768, 1},
      {{}, 0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    varnu::test::TempDir dir;
    const std::string path = WritePositionImage(dir.str(), 8, 4, c.cards);
    LoadedSet set(8, 4);
    ASSERT_EQ(set.frame.LoadFits(path, 0), ImgFrame::kLoaded);
    EXPECT_DOUBLE_EQ(set.frame.exposure(), c.exposure);
    EXPECT_DOUBLE_EQ(set.frame.temperature(), c.temperature);
    EXPECT_DOUBLE_EQ(set.frame.bzero(), c.bzero);
    EXPECT_DOUBLE_EQ(set.frame.bscale(), c.bscale);
    EXPECT_EQ(set.frame.obsTime(), 0.0);
    EXPECT_EQ(set.frame.dateParts().year, 1970);
    double exposure = -1;
    EXPECT_EQ(set.frame.ReadExposure(path, exposure), c.exposure != 0.0);
    EXPECT_DOUBLE_EQ(exposure, c.exposure);
  }
}

// With the default keywords, FILTER and then FILTERS name the filter.
TEST(ImgFrameLoad, FilterBandsFromTheFirstExactlyMatchingRow) {
  varnu::test::TempDir dir;
  const std::string filter = WritePositionImage(dir.str(), 8, 4, {FitsCardText("FILTER", "'R'")});
  const std::string filters =
      WritePositionImage(dir.str(), 8, 4, {FitsCardText("FILTERS", "'R'")}, "filters.fits");
  const std::string both = WritePositionImage(
      dir.str(), 8, 4, {FitsCardText("FILTERS", "'V'"), FitsCardText("FILTER", "'R'")},
      "both.fits");
  struct Case {
    const std::string& path;
    std::vector<FilterBandRow> rows;
    int band1, band2;
  } cases[] = {
      {filter, {{"V", 1, 2}, {"R", 3, 4}, {"R", 5, 6}}, 3, 4},
      {filter, {{"r", 3, 4}}, -1, -1},
      {filter, {}, -1, -1},
      {filters, {{"V", 1, 2}, {"R", 3, 4}}, 3, 4},
      {both, {{"V", 1, 2}, {"R", 3, 4}}, 3, 4},
  };
  for (const Case& c : cases) {
    LoadedSet set(8, 4);
    ImgFrameLoadOptions options;
    options.filterRows = c.rows;
    ASSERT_EQ(set.frame.LoadFits(c.path, 0, options), ImgFrame::kLoaded);
    EXPECT_EQ(set.frame.band1(), c.band1) << c.path;
    EXPECT_EQ(set.frame.band2(), c.band2) << c.path;
  }
}

TEST(ImgFrameTime, SetObsTimeRoundsBeforeSplitting) {
  struct Case {
    double t;
    const char* text;
  } cases[] = {
      {0.0, "1970-01-01T00:00:00.000"},
      {1673751845.25, "2023-01-15T03:04:05.250"},
      {59.9996, "1970-01-01T00:01:00.000"},
      {86399.9999, "1970-01-02T00:00:00.000"},
      {951782400.0 - 0.0004, "2000-02-29T00:00:00.000"},
      {1704067199.9996, "2024-01-01T00:00:00.000"},
      {-0.5, "1969-12-31T23:59:59.500"},
  };
  varnu::test::TempDir dir;
  const std::string path = WritePositionImage(
      dir.str(), 8, 4,
      {FitsCardText("DATE-OBS", "'2001-01-01'"), FitsCardText("TIME-OBS", "'01:02:03'")});
  for (const Case& c : cases) {
    LoadedSet set(8, 4);
    ASSERT_EQ(set.frame.LoadFits(path, 0), ImgFrame::kLoaded);
    set.frame.SetObsTime(c.t);
    EXPECT_EQ(set.frame.obsTime(), c.t);
    EXPECT_EQ(CardValue(set.frame, "DATE-OBS"), c.text) << c.t;
    EXPECT_EQ(CardValue(set.frame, "TIME-OBS"), "<none>");
    EXPECT_EQ(CardValue(set.frame, "GPS_SUTC"), "<none>");
  }
}

TEST(ImgFrameTime, GpsTimeIsUpdatedOnlyWhenPresent) {
  varnu::test::TempDir dir;
  const std::string path =
      WritePositionImage(dir.str(), 8, 4, {FitsCardText("GPS_SUTC", "'2001-01-01T00:00:00'")});
  LoadedSet set(8, 4);
  ASSERT_EQ(set.frame.LoadFits(path, 0), ImgFrame::kLoaded);
  set.frame.SetObsTime(1673751845.25);
  EXPECT_EQ(CardValue(set.frame, "GPS_SUTC"), "2023-01-15T03:04:05.250");
  EXPECT_EQ(CardValue(set.frame, "DATE-OBS"), "<none>");
}

TEST(ImgFrameTime, FileTimeNeedsADateKeyword) {
  varnu::test::TempDir dir;
  const std::string dated = WritePositionImage(dir.str(), 8, 4, kDateCards);
  double t = -1;
  EXPECT_TRUE(GetFitsFileTime(dated, t));
  EXPECT_NEAR(t, 1673751845.25, 1e-6);
  const std::string undated = dir.str() + "/undated.fits";
  std::vector<unsigned char> bytes = FitsHeaderBytes(ImageCards(16, 1, 1));
  Append(bytes, FitsDataBytes(std::vector<std::int16_t>{0}));
  WriteBytes(undated, bytes);
  for (const std::string& path : {undated, dir.str() + "/missing.fits"}) {
    t = -1;
    EXPECT_FALSE(GetFitsFileTime(path, t));
    EXPECT_EQ(t, 0.0);
  }
}

TEST(ImgFrameSlots, AllocReplacesTheArrayWithClearedSlots) {
  ImgFrame frame;
  frame.AllocFrameSlots(3);
  frame.frameSlots()[1].obsTime = 5;
  frame.AllocFrameSlots(5);
  ASSERT_EQ(frame.frameSlots().size(), 5u);
  for (const FrameSlot& slot : frame.frameSlots()) {
    EXPECT_EQ(slot.pixels, nullptr);
    EXPECT_EQ(slot.obsTime, 0.0);
  }
}

TEST(ImgFrameClone, SharesTheSetWithoutPixelsOrHeaderCards) {
  varnu::test::TempDir dir;
  const std::string path = WritePositionImage(dir.str(), 8, 4, kDateCards);
  LoadedSet set(8, 4);
  ASSERT_EQ(set.frame.LoadFits(path, 0), ImgFrame::kLoaded);
  set.frame.sensitivity = 70;
  set.frame.AllocFrameSlots(2);
  set.frame.frameSlots()[1].exposure = 9;
  std::unique_ptr<ImgFrame> clone = set.frame.Clone();
  EXPECT_EQ(clone->width(), 8);
  EXPECT_EQ(clone->sensitivity, 70);
  EXPECT_EQ(clone->device(), &set.device);
  EXPECT_EQ(clone->bufferBase().data(), set.device.Frames().data());
  EXPECT_TRUE(clone->pixels().empty());
  EXPECT_TRUE(clone->path().empty());
  EXPECT_TRUE(clone->header()->cards().empty());
  ASSERT_EQ(clone->frameSlots().size(), 2u);
  EXPECT_EQ(clone->frameSlots()[1].exposure, 9.0);
  EXPECT_NEAR(clone->obsTime(), 1673751845.25, 1e-6);
  EXPECT_FALSE(clone->plateSolutionValid());
  EXPECT_EQ(clone->pixelScale(), 0.0);
  EXPECT_EQ(clone->orientation(), 0.0);

  set.frame.plateSolution().CRVAL1 = 12.5;
  set.frame.SetPlateSolutionValid(true);
  EXPECT_EQ(set.frame.Clone()->plateSolution().CRVAL1, 12.5);
}

// A third-order plate solution of 1 arc second per pixel, north up and east left, at Dec 20.
std::vector<std::string> PlateCards() {
  std::vector<std::string> cards = {FitsCardText("CRPIX1", "8.0"),
                                    FitsCardText("CRPIX2", "6.0"),
                                    FitsCardText("CRVAL1", "150.0"),
                                    FitsCardText("CRVAL2", "20.0"),
                                    FitsCardText("CD1_1", "-2.7777777777777778E-04"),
                                    FitsCardText("CD1_2", "0.0"),
                                    FitsCardText("CD2_1", "0.0"),
                                    FitsCardText("CD2_2", "2.7777777777777778E-04")};
  for (const char* set : {"A", "B", "AP", "BP"})
    for (const char* term : {"_0_2", "_1_1", "_2_0", "_1_2", "_2_1", "_3_0", "_0_3"})
      cards.push_back(FitsCardText(std::string(set) + term, "0.0"));
  return cards;
}

// Frame i of the set holds the value 1000 i + x + 10 y; frame 1 is plate-solved.
std::vector<std::string> WriteSet(const std::string& dir, int count, int width, int height) {
  std::vector<std::string> paths;
  for (int i = 0; i < count; ++i) {
    std::vector<std::uint16_t> samples;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) samples.push_back(std::uint16_t(1000 * i + x + 10 * y));
    std::vector<std::string> cards = {FitsCardText("BZERO", "0"),
                                      FitsCardText("EXPTIME", std::to_string(i + 1))};
    if (i == 1) {
      const std::vector<std::string> plate = PlateCards();
      cards.insert(cards.end(), plate.begin(), plate.end());
    }
    std::vector<unsigned char> bytes = FitsHeaderBytes(ImageCards(16, width, height, cards));
    Append(bytes, FitsDataBytes(samples));
    paths.push_back(dir + "/f" + std::to_string(i) + ".fits");
    WriteBytes(paths.back(), bytes);
  }
  return paths;
}

TEST(ImgFrameSetLoad, EveryThreadCountFillsEachFramesOwnSlice) {
  varnu::test::TempDir dir;
  constexpr int kCount = 7, kWidth = 16, kHeight = 12;
  const std::vector<std::string> paths = WriteSet(dir.str(), kCount, kWidth, kHeight);
  for (int threads : {1, 2, 3, 6, 10}) {
    ComputeDevice device;
    ASSERT_TRUE(
        device.Init(std::uint64_t(kCount) * kWidth * kHeight * 2, kCount, kWidth, kHeight, true));
    std::vector<std::unique_ptr<ImgFrame>> owned;
    std::vector<ImgFrame*> frames;
    for (int i = 0; i < kCount; ++i) {
      owned.push_back(std::make_unique<ImgFrame>());
      owned.back()->AttachDevice(&device);
      frames.push_back(owned.back().get());
    }
    const std::vector<std::int32_t> codes = LoadImgFrameSet(frames, paths, {}, threads);
    FillFrameSlots(frames);
    ASSERT_EQ(frames[0]->frameSlots().size(), std::size_t(kCount));
    for (int i = 0; i < kCount; ++i) {
      EXPECT_EQ(codes[i], ImgFrame::kLoaded);
      std::span<std::uint16_t> slice = device.Frame(i);
      EXPECT_EQ(frames[i]->pixels().data(), slice.data());
      EXPECT_EQ(slice[0], 1000 * i);
      EXPECT_EQ(slice[kWidth * kHeight - 1], 1000 * i + 15 + 110);
      const FrameSlot& slot = frames[0]->frameSlots()[i];
      EXPECT_EQ(slot.pixels, slice.data());
      EXPECT_EQ(slot.exposure, i + 1.0);
      EXPECT_EQ(frames[i]->plateSolutionValid(), i == 1);
      EXPECT_NEAR(frames[i]->pixelScale(), i == 1 ? 1.0 : 0.0, 1e-6);
    }
    EXPECT_TRUE(frames[1]->flipped());
    EXPECT_TRUE(frames[1]->north());
    EXPECT_NEAR(frames[1]->plateSolution().CRVAL2, 20.0, 1e-12);
    // A clone works out the geometry of the solution it copies.
    std::unique_ptr<ImgFrame> clone = frames[1]->Clone();
    EXPECT_TRUE(clone->plateSolutionValid());
    EXPECT_NEAR(clone->pixelScale(), 1.0, 1e-6);
    EXPECT_EQ(clone->orientation(), frames[1]->orientation());
    EXPECT_TRUE(clone->flipped());
  }
}

TEST(ImgFrameSetLoad, AFrameWithoutAPathReportsNoHeader) {
  varnu::test::TempDir dir;
  const std::vector<std::string> paths = WriteSet(dir.str(), 1, 4, 4);
  ComputeDevice device;
  ASSERT_TRUE(device.Init(2 * 4 * 4 * 2, 2, 4, 4, true));
  ImgFrame a, b;
  a.AttachDevice(&device);
  b.AttachDevice(&device);
  std::vector<ImgFrame*> frames = {&a, &b};
  const std::vector<std::int32_t> codes = LoadImgFrameSet(frames, paths, {}, 4);
  EXPECT_EQ(codes, (std::vector<std::int32_t>{ImgFrame::kLoaded, ImgFrame::kNoHeader}));
}

}  // namespace
