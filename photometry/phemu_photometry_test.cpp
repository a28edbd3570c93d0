/*
 * Checks the photometry pass on synthetic star fields, where position, flux and sky are known
 * beforehand. The first tests cover the parts that need no tracking: the folder listing, the input
 * checks, the settings bytes and the sky median. Night then holds eight images with one set of
 * marks, and the last tests measure a few of them as the loaded set. The tracks returned from
 * there feed the batches that walk outwards to both ends of the night.
 */
#include "photometry/phemu_photometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "foundation/time_conversions.h"
#include "photometry/phemu_test_frames.h"
#include "tests/test_support.h"

namespace {

using namespace varnu::test;

constexpr int kW = kPhemuFrameWidth, kH = kPhemuFrameHeight;
constexpr double kT0 = kPhemuFirstTime;

TEST(PhemuPhotometryTest, FileListTakesFitsFilesOfTheSizeInTimeOrder) {
  const TempDir dir;
  // Names run against time, so the order comes from DATE-OBS.
  for (int k = 0; k < 8; ++k)
    WriteFits(dir.path() / ("f" + std::to_string(7 - k) + ".fits"), kW, kH, kT0 + 60.0 * k,
              EventFrame(k));
  // Four files that must be left out, each for a different reason: wrong size, wrong extension,
  // not an image, and a .fits name whose content is not FITS.
  WriteFits(dir.path() / "other_size.fits", 50, 40, kT0, std::vector<std::uint16_t>(50 * 40, 1));
  WriteFits(dir.path() / "as_raw.raw", kW, kH, kT0, EventFrame(0));
  std::ofstream(dir.path() / "notes.txt") << "not an image\n";
  std::ofstream(dir.path() / "broken.fits") << "SIMPLE? no\n";
  const auto files = InitPhemuFileList(dir.path().string(), "fit", kW, kH);
  ASSERT_TRUE(files);
  ASSERT_EQ(files->size(), 8u);
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ((*files)[k].obsTime, kT0 + 60.0 * k);
    EXPECT_EQ((*files)[k].index, k);
    EXPECT_EQ(std::filesystem::path((*files)[k].path).filename(),
              "f" + std::to_string(7 - k) + ".fits");
  }
  EXPECT_FALSE(InitPhemuFileList((dir.path() / "missing").string(), "fits", kW, kH));
}

TEST(PhemuPhotometryTest, ValidationBatchSizeAndSettingsFile) {
  PhemuSettings s;
  PhemuMarks m;
  s.searchRadius = 0;
  EXPECT_EQ(ValidatePhemuInputs(s, m), "Search radius must be at least 1 pixel");
  s.searchRadius = 10;
  s.processAll = true;
  // 0.05 GB is refused only while processAll is on. Once it is off, the same value passes and the
  // next refusal is the missing target.
  s.maxBatchGb = 0.05;
  EXPECT_EQ(ValidatePhemuInputs(s, m), "Max size must be at least 0.1 GB");
  s.processAll = false;
  EXPECT_EQ(ValidatePhemuInputs(s, m), "Please set the target location.");
  m.target.set = true;
  EXPECT_EQ(ValidatePhemuInputs(s, m), "Please set the reference location.");
  m.reference.set = true;
  EXPECT_EQ(ValidatePhemuInputs(s, m), "Please set the target sky background.");
  m.sky.set = true;
  EXPECT_FALSE(ValidatePhemuInputs(s, m));
  // 4096 x 4096 pixels at two bytes each are 32 MiB, and 2 GiB holds 64 of those. In the next case
  // one image is far larger than the whole batch, so the floor of 1 applies.
  EXPECT_EQ(PhemuImagesPerBatch(2.0, 4096, 4096), 64);
  EXPECT_EQ(PhemuImagesPerBatch(0.1, 100000, 100000), 1);
  s.maxBatchGb = 3.5;
  s.searchRadius = 17;
  const auto bytes = EncodePhemuSettings(s);
  ASSERT_EQ(bytes.size(), 4u + kPhemuSettingsBytes);
  // The settings follow a 4-byte version, with the search radius at offset 8244 of them; 17 fits
  // in its low byte.
  EXPECT_EQ(bytes[4 + 8244], 17);
  const PhemuSettings back = DecodePhemuSettings(bytes);
  EXPECT_EQ(back.maxBatchGb, 3.5);
  EXPECT_EQ(back.searchRadius, 17);
  auto foreign = bytes;
  // Changes the low byte of the version, so the radius of 17 still in the bytes is ignored and the
  // default 10 returns.
  foreign[0] = 0x17;
  EXPECT_EQ(DecodePhemuSettings(foreign).searchRadius, 10);
}

TEST(PhemuPhotometryTest, SkyRegionSamplingStep) {
  // The width of 1000 is a multiple of 4, so the nines stand in columns 0, 4, 8 and so on of every
  // row.
  std::vector<std::uint16_t> pixels(1000 * 400);
  for (std::size_t k = 0; k < pixels.size(); ++k)
    pixels[k] = static_cast<std::uint16_t>(k % 4 == 0 ? 9 : 1);
  const PixelFrame frame{pixels, 1000, 400};
  const PhemuTrack still{0, 0, 0, 0};
  // 400 x 300 = 120000 positions: every 4th, which all hold 9 here.
  EXPECT_EQ(PhemuSkyLevel(frame, {true, 0, 0, 400, 300}, still), 9);
  // A small region is read in full: three nines in each row of ten, 30 of 100, so the median is 1.
  EXPECT_EQ(PhemuSkyLevel(frame, {true, 0, 0, 10, 10}, still), 1);
  // The region follows the target.
  const PhemuTrack moved{0, 0, 1, 0};
  // The track has moved one pixel right of its mark, which shifts the region from column 3 (value
  // 1) to column 4 (value 9).
  EXPECT_EQ(PhemuSkyLevel(frame, {true, 3, 0, 1, 1}, moved), 9);
}

struct Night {
  Night() {
    for (int k = 0; k < 8; ++k) images.push_back(EventFrame(k));
    setup.region = {true, 5, 5, 10, 10};
    setup.pixelScale = 1.5;
    setup.sky.removeOutliers = false;
    setup.aperture.members[0] = {5, 5, 0, 3, 8, kCircularAperture};
    // The target stands at x = 30 + k, so this mark fits image 3.
    marks.target = {true, 33, 40};
    marks.reference = {true, 70, 50};
    marks.sky = setup.region;
  }
  std::vector<PhemuFrame> Frames(int first, int last) const {
    std::vector<PhemuFrame> frames;
    for (int k = first; k <= last; ++k)
      frames.push_back({{images[k], kW, kH}, kT0 + 60.0 * k, 30.0, k - first});
    return frames;
  }
  std::vector<std::vector<std::uint16_t>> images;
  PhemuSetup setup;
  PhemuMarks marks;
};

TEST(PhemuPhotometryTest, BatchesFollowTheTargetAcrossTheNight) {
  Night n;
  const std::atomic<bool> abort{false};
  PhemuOutcome out;
  n.marks.referenceImage = 0;  // images 3 and 4 are loaded; the target was marked in 3
  PhemuPairs pairs = MeasurePhemuLoaded(n.setup, n.Frames(3, 4), n.marks, out, abort);
  ASSERT_EQ(out.results.size(), 2u);
  std::vector<PhemuFileRecord> files(8);
  for (int k = 0; k < 8; ++k) files[k] = {"", kT0 + 60.0 * k, k == 3 || k == 4, k};
  for (int direction : {-1, +1})
    for (;;) {
      const auto batch = SelectPhemuBatch(files, 3, 4, direction, 2);
      if (batch.empty()) break;
      std::vector<PhemuFrame> frames;
      for (std::size_t i : batch) {
        // Without this mark SelectPhemuBatch would return the same images again and the loop would
        // not end. Backwards it gives 2 and 1, then 0; forwards 5 and 6, then 7.
        files[i].processed = true;
        frames.push_back(n.Frames(int(i), int(i)).front());
      }
      MeasurePhemuBatch(n.setup, frames, direction, pairs, out, abort);
    }
  ASSERT_EQ(out.results.size(), 8u);
  ASSERT_EQ(out.target.size(), 8u);
  ASSERT_EQ(out.reference.size(), 8u);
  EXPECT_EQ(out.lostImages, 0);
  std::vector<double> ratio(8);
  for (const PhemuResult& r : out.results) {
    // Results come in measuring order, starting with image 3, so the image number is worked out
    // from the time.
    const int k = static_cast<int>(std::lround((r.obsTime - kT0) / 60.0));
    EXPECT_NEAR(r.targetX, 30.0 + k, 0.3) << k;
    EXPECT_NEAR(r.refX, 70.0, 0.3);
    EXPECT_NEAR(r.sky, 500, 1);
    ratio[k] = r.targetFlux / r.refFlux;
  }
  for (int k = 0; k < 8; ++k)
    EXPECT_NEAR(ratio[k], (k == 3 || k == 4 ? 0.5 : 1.0) * 8000.0 / 6000.0, 0.03) << k;
  EXPECT_EQ(out.target[0].band, kObsCodeNotSet);
  EXPECT_NEAR(out.target[0].photAperture, 5.5 * 1.5, 1e-12);
  EXPECT_NEAR(out.target[0].rmsMag, 1.0 / out.results[0].targetSnr, 1e-12);

  const std::string csv = PhemuCsvText(out.results);
  EXPECT_EQ(csv.substr(0, csv.find("\r\n") + 2),
            "DateObs,TgtX,TgtY,RefX,RefY,SkyBkgnd,FluxTgt,FluxRef,Tgt/Ref\r\n");
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 9);
  // 250 / 0.4 would be 625, yet the expected ratio is 250: a reference flux this far below 1 does
  // not inflate it.
  PhemuResult faint;
  faint.targetFlux = 250;
  faint.refFlux = 0.4;
  EXPECT_NE(PhemuCsvText({&faint, 1}).find(",250.000000,0.400000,250.000000\r\n"),
            std::string::npos);
}

TEST(PhemuPhotometryTest, StarsOffTheImageAreLostNotMeasured) {
  Night n;
  // With the default search radius of 10 the window around x = -40 lies wholly left of the image.
  n.marks.reference = {true, -40, 50};
  n.marks.referenceImage = 0;
  const std::atomic<bool> abort{false};
  PhemuOutcome out;
  MeasurePhemuLoaded(n.setup, n.Frames(0, 2), n.marks, out, abort);
  EXPECT_TRUE(out.results.empty());
  EXPECT_TRUE(out.reference.empty());
  EXPECT_EQ(out.lostImages, 3);
  const std::atomic<bool> stop{true};
  // The reference is back on the image, so only the abort flag can keep the results empty.
  n.marks.reference = {true, 70, 50};
  MeasurePhemuLoaded(n.setup, n.Frames(0, 2), n.marks, out, stop);
  EXPECT_TRUE(out.results.empty());
}

}  // namespace
