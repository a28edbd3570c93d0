#include "imagemodel/fits_pixel_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "imagemodel/fits_test_files.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;
using namespace varnu::test;

namespace {

class FitsPixelReaderTest : public ::testing::Test {
 protected:
  template <class T>
  std::string WriteImage(int bitpix, int width, int height, const std::vector<T>& samples,
                         const std::vector<std::string>& more = {}, int naxis = 2) {
    auto cards = ImageCards(bitpix, width, height, more);
    cards[2] = FitsCardText("NAXIS", std::to_string(naxis));
    auto bytes = FitsHeaderBytes(cards);
    Append(bytes, FitsDataBytes(samples));
    const fs::path path = dir_.path() / ("image" + std::to_string(count_++) + ".fits");
    WriteFileBytes(path, bytes);
    return path.string();
  }

  // The fast copy agrees with GetPixel, clamped and truncated, everywhere.
  static void ExpectCopyMatchesPixels(const FitsPixelReader& reader) {
    std::vector<std::uint16_t> out(static_cast<std::size_t>(reader.width() * reader.height()));
    const auto mean = reader.CopyTo16(out);
    ASSERT_TRUE(mean);
    double sum = 0;
    for (int y = 0; y < reader.height(); ++y) {
      for (int x = 0; x < reader.width(); ++x) {
        const double v = *reader.GetPixel(x, y);
        const auto expected =
            static_cast<std::uint16_t>(std::clamp(std::isnan(v) ? 0.0 : v, 0.0, 65535.0));
        ASSERT_EQ(out[static_cast<std::size_t>(y * reader.width() + x)], expected) << x << "," << y;
        sum += expected;
      }
    }
    EXPECT_DOUBLE_EQ(*mean, sum / static_cast<double>(out.size()));
  }

  TempDir dir_;
  int count_ = 0;
};

TEST_F(FitsPixelReaderTest, SixteenBitOffsets) {
  const std::vector<std::int16_t> samples = {-32768, 32767, -5, 0};
  struct Case {
    std::vector<std::string> cards;
    std::vector<double> expected;
  };
  const Case cases[] = {
      {{}, {0, 65535, 32763, 32768}},
      {{FitsCardText("BZERO", "32768")}, {0, 65535, 32763, 32768}},
      {{FitsCardText("BZERO", "0")}, {-32768, 32767, -5, 0}},
      {{FitsCardText("BSCALE", "2"), FitsCardText("BZERO", "10")}, {-65526, 65544, 0, 10}},
  };
  for (const Case& c : cases) {
    FitsPixelReader reader;
    ASSERT_TRUE(reader.Open(WriteImage(16, 2, 2, samples, c.cards)));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(*reader.GetPixel(i % 2, i / 2), c.expected[i]) << i;
    ExpectCopyMatchesPixels(reader);
  }
}

TEST_F(FitsPixelReaderTest, AcceptanceImageLoads) {
  std::vector<std::int16_t> samples(100 * 80, -32768);
  samples[1] = 32767;
  FitsPixelReader reader;
  ASSERT_TRUE(reader.Open(WriteImage(
      16, 100, 80, samples,
      {FitsCardText("DATE-OBS", "'2023-01-15T03:04:05.25'"), FitsCardText("EXPTIME", "30")})));
  std::vector<std::uint16_t> out(100 * 80);
  ASSERT_TRUE(reader.CopyTo16(out));
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], 65535);
  EXPECT_EQ(reader.exposure(), 30);
  double seconds = 0;
  ASSERT_TRUE(reader.header().GetObsTime(seconds));
  EXPECT_DOUBLE_EQ(seconds, 1673751845.25);
  EXPECT_FALSE(reader.GetPixel(100, 0));
  EXPECT_FALSE(reader.GetPixel(0, -1));
  std::vector<std::uint16_t> tooSmall(10);
  EXPECT_FALSE(reader.CopyTo16(tooSmall));
}

TEST_F(FitsPixelReaderTest, AutomaticStretchOfWideSamples) {
  const int w = 200, h = 100;
  std::vector<float> normalised(w * h), inRange(w * h), constant(w * h, 5.0f);
  std::vector<std::int32_t> offset(w * h), wide(w * h);
  for (int i = 0; i < w * h; ++i) {
    normalised[i] = static_cast<float>(i % 1001) / 1000.0f;
    inRange[i] = 100.0f + static_cast<float>(i % 59901);
    offset[i] = 1000000 + i % 3000;
    wide[i] = (i % 97) * 100000;
  }
  {
    FitsPixelReader reader;
    ASSERT_TRUE(reader.Open(WriteImage(-32, w, h, normalised)));
    EXPECT_DOUBLE_EQ(*reader.GetPixel(0, 5), 65535.0);
    EXPECT_EQ(reader.bzero(), 0.0);
    ExpectCopyMatchesPixels(reader);
  }
  {
    FitsPixelReader reader;
    ASSERT_TRUE(reader.Open(WriteImage(-32, w, h, inRange, {FitsCardText("BZERO", "500")})));
    EXPECT_EQ(reader.bscale(), 1.0);
    EXPECT_EQ(reader.bzero(), 0.0);
  }
  {
    FitsPixelReader reader;
    ASSERT_TRUE(reader.Open(WriteImage(32, w, h, offset)));
    EXPECT_EQ(reader.bscale(), 1.0);
    EXPECT_NEAR(reader.bzero(), -1000030.0, 40.0);
    EXPECT_FALSE(reader.saturated32());
    ExpectCopyMatchesPixels(reader);
  }
  {
    FitsPixelReader reader;
    ASSERT_TRUE(reader.Open(WriteImage(32, w, h, wide)));
    // The minimum lands on 600 (and the median decides the rest).
    EXPECT_DOUBLE_EQ(*reader.GetPixel(0, 0), 600.0);
    ExpectCopyMatchesPixels(reader);
  }
  {
    FitsPixelReader reader;
    ASSERT_TRUE(
        reader.Open(WriteImage(-64, w, h, std::vector<double>(constant.begin(), constant.end()),
                               {FitsCardText("BSCALE", "3"), FitsCardText("BZERO", "7")})));
    EXPECT_EQ(*reader.GetPixel(3, 3), 22.0);
  }
}

TEST_F(FitsPixelReaderTest, StretchSpreadsARangeAndIgnoresNonFiniteSamples) {
  const int w = 64, h = 64;
  std::vector<float> samples(w * h);
  for (int i = 0; i < w * h; ++i) samples[i] = -100000.0f + static_cast<float>(i % 201) * 1000.0f;
  samples[0] = std::numeric_limits<float>::quiet_NaN();
  samples[1] = std::numeric_limits<float>::infinity();
  FitsPixelReader reader;
  ASSERT_TRUE(reader.Open(WriteImage(-32, w, h, samples)));
  // Sample 201 holds the minimum, sample 200 the maximum.
  EXPECT_NEAR(*reader.GetPixel(201 % w, 201 / w), 600.0, 1e-6);
  EXPECT_NEAR(*reader.GetPixel(200 % w, 200 / w), 65500.0, 1e-6);
  ExpectCopyMatchesPixels(reader);
}

TEST_F(FitsPixelReaderTest, ObservatoryOptionsAndQFactorCard) {
  const std::vector<std::int16_t> samples = {100, 200, 300, 400};
  FitsScaleOptions bzeroOnly;
  bzeroOnly.overrideBzero = true;
  bzeroOnly.bzero = 1000;
  FitsPixelReader reader;
  ASSERT_TRUE(reader.Open(WriteImage(16, 2, 2, samples), bzeroOnly));
  EXPECT_EQ(*reader.GetPixel(0, 0), 1100.0);
  EXPECT_TRUE(reader.bzeroOverridden());

  FitsScaleOptions quarter;
  quarter.applyQFactor = true;
  quarter.qFactor = 4;
  ASSERT_TRUE(reader.Open(WriteImage(16, 2, 2, samples), quarter));
  EXPECT_EQ(*reader.GetPixel(1, 0), (200.0 + 32768.0) / 4);
  ExpectCopyMatchesPixels(reader);
  ASSERT_TRUE(
      reader.Open(WriteImage(16, 2, 2, samples, {FitsCardText("Q_FACTOR", "4.0")}), quarter));
  EXPECT_EQ(*reader.GetPixel(1, 0), 200.0 + 32768.0);

  // 32-bit counts far above 16 bits with the scale fixed by the observatory.
  FitsScaleOptions unitScale;
  unitScale.overrideBscale = true;
  std::vector<std::int32_t> bright(400, 10 * 65536);
  ASSERT_TRUE(reader.Open(WriteImage(32, 20, 20, bright), unitScale));
  EXPECT_TRUE(reader.saturated32());
  EXPECT_EQ(*reader.GetPixel(5, 5), 10.0);
}

TEST_F(FitsPixelReaderTest, EightBitSamplesAreUnsigned) {
  FitsPixelReader reader;
  ASSERT_TRUE(reader.Open(WriteImage(8, 3, 1, std::vector<std::uint8_t>{0, 128, 255})));
  EXPECT_EQ(*reader.GetPixel(2, 0), 255.0);
  ExpectCopyMatchesPixels(reader);
}

// Samples read into memory the caller lent become the pixels there when they are 16-bit at the
// usual offset; any other kind is moved into the reader's own storage first.
TEST_F(FitsPixelReaderTest, SamplesReadIntoLentMemoryBecomeThePixelsThere) {
  const struct Case {
    std::string path;
    bool inPlace;
  } cases[] = {
      {WriteImage(16, 2, 2, std::vector<std::int16_t>{-32768, 32767, -5, 0}), true},
      {WriteImage(16, 2, 2, std::vector<std::int16_t>{-32768, 32767, -5, 7},
                  {FitsCardText("BZERO", "0")}),
       false},
      {WriteImage(8, 2, 2, std::vector<std::uint8_t>{0, 128, 255, 3}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    FitsPixelReader plain;
    ASSERT_TRUE(plain.Open(c.path));
    std::vector<std::uint16_t> expected(4);
    ASSERT_TRUE(plain.CopyTo16(expected));
    std::vector<std::uint16_t> pixels(4, 0xAAAA);
    FitsSampleBuffer samples;
    samples.Lend({reinterpret_cast<unsigned char*>(pixels.data()), pixels.size() * 2});
    FitsPixelReader reader;
    ASSERT_TRUE(reader.Open(c.path, {}, &samples));
    EXPECT_TRUE(reader.SamplesIn(pixels));
    EXPECT_EQ(reader.ConvertsInPlace(), c.inPlace);
    if (!c.inPlace) {
      EXPECT_FALSE(reader.CopyTo16(pixels));
      ASSERT_TRUE(reader.KeepOwnSamples());
      EXPECT_FALSE(reader.SamplesIn(pixels));
    }
    const auto mean = reader.CopyTo16(pixels);
    ASSERT_TRUE(mean);
    EXPECT_EQ(pixels, expected);
    EXPECT_EQ(*mean, *plain.CopyTo16(expected));
  }
}

TEST_F(FitsPixelReaderTest, CalibrationSubtractsBiasAndScaledDark) {
  const std::vector<std::int16_t> light = {1000, 2000, 3000, 10}, bias = {100, 100, 100, 100},
                                  dark = {150, 300, 100, 100};
  const std::vector<std::string> bzero0 = {FitsCardText("BZERO", "0")};
  FitsPixelReader lightReader, biasReader, darkReader;
  auto withExposure = [&](double seconds) {
    auto cards = bzero0;
    cards.push_back(FitsCardText("EXPTIME", std::to_string(seconds)));
    return cards;
  };
  ASSERT_TRUE(lightReader.Open(WriteImage(16, 2, 2, light, withExposure(20))));
  ASSERT_TRUE(biasReader.Open(WriteImage(16, 2, 2, bias, bzero0)));
  ASSERT_TRUE(darkReader.Open(WriteImage(16, 2, 2, dark, withExposure(10))));
  struct Case {
    FitsCalibration calibration;
    std::vector<std::uint16_t> expected;
  };
  const Case cases[] = {
      {{&biasReader, nullptr, false, false}, {900, 1900, 2900, 0}},
      {{nullptr, &darkReader, false, false}, {850, 1700, 2900, 0}},
      {{&biasReader, &darkReader, true, true}, {800, 1500, 2900, 0}},
      {{&biasReader, &darkReader, false, true}, {600, 1300, 2700, 0}},
  };
  for (const Case& c : cases) {
    std::vector<std::uint16_t> out(4);
    ASSERT_TRUE(lightReader.CopyTo16(out, &c.calibration));
    EXPECT_EQ(out, c.expected);
  }
  FitsPixelReader other;
  ASSERT_TRUE(other.Open(WriteImage(16, 1, 4, light)));
  const FitsCalibration mismatched{&other, nullptr, false, false};
  std::vector<std::uint16_t> out(4);
  EXPECT_FALSE(lightReader.CopyTo16(out, &mismatched));
}

TEST_F(FitsPixelReaderTest, UnreadableImagesFailAndHoldNothing) {
  const std::vector<std::int16_t> samples(12, 1);
  auto truncated = FitsHeaderBytes(ImageCards(16, 4, 3));
  Append(truncated, FitsDataBytes(std::vector<std::int16_t>(11, 1), false));
  WriteFileBytes(dir_.path() / "truncated.fits", truncated);
  const std::string paths[] = {
      (dir_.path() / "truncated.fits").string(),
      WriteImage(24, 4, 3, samples),
      WriteImage(16, 0, 3, samples),
      WriteImage(16, 4, 3, samples, {}, 0),
      WriteImage(16, 4, 3, samples, {}, -1),
      WriteImage(16, 4, 3, samples, {}, 1),
      WriteImage(16, 100000, 100000, samples),
      WriteImage(-64, 2000000000, 2000000000, samples, {FitsCardText("GCOUNT", "0")}),
      (dir_.path() / "missing.fits").string(),
  };
  for (const std::string& path : paths) {
    FitsPixelReader reader;
    EXPECT_FALSE(reader.Open(path)) << path;
    EXPECT_EQ(reader.width(), 0);
    EXPECT_TRUE(reader.header().cards().empty());
  }
}

}  // namespace
