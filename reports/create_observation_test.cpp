/*
 * Runs CreateObservation on synthetic star fields and compares its error codes, positions, error
 * estimates, signal-to-noise ratios and magnitudes with values known from how the field was set
 * up. A test adds catalog stars to a Field, adjusts the field's context, renders the image and
 * passes it through InputsFor. The inputs hold pointers into the field, so the field has to
 * outlive the call. Some tests replace the object's photometry with the fixed FlatObject, and
 * CentroidTerm gives the share of rmsRa and rmsDec that comes from the uncertainty of the
 * centroid.
 */
#include "reports/create_observation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "astrometry/star_width.h"
#include "foundation/positional_astronomy.h"
#include "reports/observation_test_field.h"

namespace {

using varnu::test::ObservationTestField;
using Field = ObservationTestField;

// What a caller passes for a measurement at (x, y) on the field's one image.
CreateObservationInputs InputsFor(Field& field, const PixelFrame& image, double x, double y) {
  CreateObservationInputs in;
  // Addresses, not copies: a change made to the field's context or catalog after this point still
  // reaches CreateObservation.
  in.context = &field.context;
  in.catalog = &field.catalog;
  // A precise position is used as given; tests of the centroid reset it and set an integer pixel
  // instead.
  in.precisePosition = PixelPosition{x, y};
  in.objectImage = in.objectPhotometryImage = in.starImage = image;
  in.background = Field::sky;
  in.startImageIndex = 0;
  return in;
}

// Sky noise 0 and the peak at the sky level.
ApertureResult FlatObject() {
  // With no noise to divide by, the expected peak signal-to-noise ratio is the fixed 10, so tests
  // that leave these values alone share one centroid term.
  ApertureResult r;
  r.flux = 2000.0;
  r.sky = r.skyMedian = Field::sky;
  r.peakValue = Field::sky;
  r.snr = 40.0;
  return r;
}

// Sigma of the star image divided by the peak's signal-to-noise ratio. The floor of 0.1 keeps a
// peak of no signal from dividing by zero and caps the term at ten sigma. The default width of 4
// is the one expected when no width is measured.
double CentroidTerm(double peakSnr, double fwhm = 4.0) {
  return fwhm / kSigmaToFwhm / std::max(0.1, peakSnr);
}

// Each row breaks one thing in a setup that otherwise succeeds. The right-edge row shows both that
// the setup itself gives 0 and that x equal to the width still counts as inside, while 0.1 beyond
// it does not.
TEST(CreateObservationTest, ErrorCodesAndTheirTexts) {
  struct Case {
    const char* name;
    void (*change)(Field&, CreateObservationInputs&);
    int code;
    // Null when no error is expected; the text is then not compared.
    const char* text;
  };
  const Case cases[] = {
      {"no image selected", [](Field&, CreateObservationInputs& in) { in.startImageIndex = -1; }, 1,
       "Invalid image start index"},
      {"no astrometry stars",
       [](Field& f, CreateObservationInputs&) { f.catalog.usableStars.clear(); }, 2,
       "Star catalog not loaded"},
      {"no frames", [](Field& f, CreateObservationInputs&) { f.context.frame.reset(); }, 3,
       "Reference image is NULL"},
      {"no plate solution",
       [](Field& f, CreateObservationInputs&) { f.context.frame->solved = false; }, 5,
       "Reference image lacks WCS information"},
      {"catalog settings not confirmed",
       [](Field& f, CreateObservationInputs&) { f.context.catalogSettings.valid = false; }, 7,
       "Astrometry computation failed"},
      {"right of the frame",
       [](Field&, CreateObservationInputs& in) { in.precisePosition->x = Field::width + 0.1; }, 9,
       "Object outside FOV"},
      {"below the frame", [](Field&, CreateObservationInputs& in) { in.precisePosition->y = -0.1; },
       9, "Object outside FOV"},
      {"on the right edge",
       [](Field&, CreateObservationInputs& in) { in.precisePosition->x = Field::width; }, 0,
       nullptr},
      {"too few comparison stars",
       [](Field& f, CreateObservationInputs&) { f.context.instrumentalMagnitudes = false; }, 8,
       "Photometry computation failed"},
  };
  for (const Case& c : cases) {
    // A new field for each row, since the changes edit the context and catalog and would otherwise
    // carry over.
    Field field;
    field.AddStar(150.5, 150.5, 14.0);
    // With instrumental magnitudes a single catalog star is enough for the photometry; the last
    // row switches them off and gets code 8 from the same star.
    field.context.instrumentalMagnitudes = true;
    const PixelFrame image = field.Render();
    CreateObservationInputs in = InputsFor(field, image, 200.5, 150.5);
    // Runs after InputsFor because some rows edit the inputs themselves, which InputsFor would
    // overwrite.
    c.change(field, in);
    Observation out;
    EXPECT_EQ(CreateObservation(in, out), c.code) << c.name;
    if (c.text) {
      EXPECT_EQ(GetCreateObservationErrorText(c.code), c.text) << c.name;
    }
  }
  EXPECT_EQ(GetCreateObservationErrorText(10),
            "CreateObservation(...) returned an unknown/unhandled error");
  // Success has no text of its own: 0 falls into the same answer as an unknown code.
  EXPECT_EQ(GetCreateObservationErrorText(0),
            "CreateObservation(...) returned an unknown/unhandled error");
}

TEST(CreateObservationTest, UnconfirmedCatalogSettingsAreShown) {
  Field field;
  field.AddStar(150.5, 150.5, 14.0);
  field.context.catalogSettings.valid = false;
  const PixelFrame image = field.Render();
  Observation out;
  CreateObservation(InputsFor(field, image, 200.5, 150.5), out);
  // Compares the whole list, so a second or repeated message fails too. The return code of this
  // setup is covered by the table above.
  EXPECT_EQ(field.infos,
            (std::vector<std::string>{"Star catalog settings need to be updated\r\nPlease go to "
                                      "Settings->Star Catalog"}));
}

TEST(CreateObservationTest, FewReferenceStarsFitOnlyWhenAllowed) {
  struct Case {
    const char* name;
    // With 1 a fit from two stars is accepted, but having no star at all is error 7; with 0 both
    // situations fall back to the plate position and report no reference stars.
    std::int32_t noGlobalFallback;
    bool measurable;
    int code;
    std::int32_t referenceStars;
  };
  const Case cases[] = {
      {"two stars keep the plate position", 0, true, 0, 0},
      {"two stars fitted when fewer are allowed", 1, true, 0, 2},
      {"no star although fewer are allowed", 1, false, 7, 0},
      {"no star and the plate position", 0, false, 0, 0},
  };
  for (const Case& c : cases) {
    Field field;
    if (c.measurable) {
      field.AddStar(150.5, 150.5, 13.0);
      field.AddStar(260.5, 100.5, 13.0);
    } else {
      // The catalog is not empty here, so the call gets past the check for code 2 and fails, or
      // falls back, only for want of a measurable star.
      field.AddStar(10.5, 150.5, 13.0);  // inside the frame's margin
    }
    field.context.instrumentalMagnitudes = true;
    field.context.catalogSettings.noGlobalFallback = c.noGlobalFallback;
    field.context.frame->solution = Field::Solution(0.8, 0.0);  // 1.2" off the truth
    const PixelFrame image = field.Render();
    CreateObservationInputs in = InputsFor(field, image, 200.3, 150.7);
    in.givenObjectMeasurement = FlatObject();
    Observation out;
    ASSERT_EQ(CreateObservation(in, out), c.code) << c.name;
    if (c.code != 0) continue;
    EXPECT_EQ(out.referenceStars, c.referenceStars) << c.name;
    const SkyPosition expected = c.referenceStars > 0
                                     ? Field::Truth(200.3, 150.7)
                                     : field.frame().solution.PixelToSky(200.3, 150.7);
    EXPECT_LT(AngularSeparationArcsec(out.ra, out.dec, expected.ra, expected.dec), 0.1) << c.name;
    // What follows holds for the plate position only, where no fit supplies a scatter.
    if (c.referenceStars > 0) continue;
    EXPECT_DOUBLE_EQ(out.ra, expected.ra) << c.name;
    // Without a fit each axis counts 1 for the plate and adds the centroid term in quadrature: 4 /
    // 2.355 / 10 is about 0.17, giving 1.014 per axis and 1.434 for both axes together.
    const double s = CentroidTerm(10.0);
    EXPECT_DOUBLE_EQ(out.rmsRa, std::sqrt(1.0 + s * s)) << c.name;
    EXPECT_DOUBLE_EQ(out.rmsDec, std::sqrt(1.0 + s * s)) << c.name;
    EXPECT_DOUBLE_EQ(out.rmsFit, std::sqrt(2.0 * (1.0 + s * s))) << c.name;
  }
}

TEST(CreateObservationTest, CentroidOrThePixelCentre) {
  Field field;
  field.AddStar(150.5, 150.5, 13.0);
  // Light without a catalog entry, so the object cannot serve as a reference star.
  field.Draw(200.8, 140.3, Field::FluxOf(14.0));
  field.context.instrumentalMagnitudes = true;
  const PixelFrame image = field.Render();
  CreateObservationInputs in = InputsFor(field, image, 0.0, 0.0);
  in.precisePosition.reset();
  // One pixel right of and below the pixel that holds the peak, so the result is right only if the
  // centroid moves to the light.
  in.integerPosition = {201, 141};
  Observation out;
  ASSERT_EQ(CreateObservation(in, out), 0);
  EXPECT_NEAR(out.x, 200.8, 0.05);
  EXPECT_NEAR(out.y, 140.3, 0.05);
  const std::vector<std::uint16_t> dark(image.pixels.size(), 0);
  // Only the object image goes dark. The photometry and star images keep their light, so the call
  // still succeeds, and with nothing to centre on the position is the middle of the integer pixel,
  // 201 + 0.5.
  in.objectImage = {dark, Field::width, Field::height};
  ASSERT_EQ(CreateObservation(in, out), 0);
  EXPECT_EQ(out.x, 201.5);
  EXPECT_EQ(out.y, 141.5);
}

TEST(CreateObservationTest, CentroidTermFromThePeakSignal) {
  struct Case {
    const char* name;
    double skyDeviation;
    double peakAboveSky;
    double gain;
    double peakSnr;
  };
  // The ratio is the peak signal over the root of sky variance plus signal / gain: 400 / sqrt(100
  // + 400) is 17.9, and a gain of 4 makes it 400 / sqrt(100 + 100), or 28.3. A variance of zero or
  // less, as with a peak 50 below a noiseless sky, gives the fixed 10. Noise without any peak
  // gives 0, which the floor raises to 0.1, for an rms near 17.
  const Case cases[] = {
      {"no noise, peak at the sky", 0.0, 0.0, 1.0, 10.0},
      {"sky and peak noise", 10.0, 400.0, 1.0, 400.0 / std::sqrt(500.0)},
      {"gain divides the peak noise", 10.0, 400.0, 4.0, 400.0 / std::sqrt(200.0)},
      {"no noise left below the sky", 0.0, -50.0, 1.0, 10.0},
      {"noise but no peak", 3.0, 0.0, 1.0, 0.1},
  };
  for (const Case& c : cases) {
    Field field;
    field.AddStar(150.5, 150.5, 13.0);
    field.context.instrumentalMagnitudes = true;
    // Switches the local fit off, so the fit's share stays at 1 and only the centroid term changes
    // between rows.
    field.context.catalogSettings.noLocalFitAstrometry = 1;
    // The observatory has to exist before its camera gain can be set.
    field.context.observatory = Observatory{};
    field.context.observatory->timing.cameraGain = c.gain;
    const PixelFrame image = field.Render();
    CreateObservationInputs in = InputsFor(field, image, 200.5, 150.5);
    ApertureResult object = FlatObject();
    object.skyDeviation = c.skyDeviation;
    object.peakValue = Field::sky + c.peakAboveSky;
    in.givenObjectMeasurement = object;
    Observation out;
    ASSERT_EQ(CreateObservation(in, out), 0) << c.name;
    const double s = CentroidTerm(c.peakSnr);
    EXPECT_NEAR(out.rmsRa, std::sqrt(1.0 + s * s), 1e-12) << c.name;
  }
}

TEST(CreateObservationTest, MeasuredWidthReplacesTheDefault) {
  Field field;
  field.AddStar(150.5, 150.5, 13.0);
  field.AddStar(200.5, 150.5, 14.0);  // the object
  field.context.instrumentalMagnitudes = true;
  field.context.catalogSettings.noLocalFitAstrometry = 1;
  const PixelFrame image = field.Render();
  CreateObservationInputs in = InputsFor(field, image, 200.5, 150.5);
  // Without this the centroid term would use the default width of 4, whatever the star looks like.
  in.wantFwhm = true;
  Observation out;
  ASSERT_EQ(CreateObservation(in, out), 0);
  EXPECT_NEAR(out.fwhm, Field::sigma * kSigmaToFwhm * Field::scale, 0.4);
  // The expected term is rebuilt from the measurement the call reports, with a gain of 1, so it
  // checks that the same peak, sky and width went into the rms.
  const double signal = out.object.peakValue - out.object.sky;
  const double snr = signal / std::sqrt(out.object.skyDeviation * out.object.skyDeviation + signal);
  const double s = CentroidTerm(snr, out.fwhm);
  EXPECT_NEAR(out.rmsRa, std::sqrt(1.0 + s * s), 1e-12);
}

// 900 counts over 7 pixels with no sky: the readout noise and the dark current of the active
// observatory's camera over the reference frame's exposure each add 100 e- a pixel.
TEST(CreateObservationTest, CcdSignalToNoiseOfTheActiveCamera) {
  struct Case {
    const char* name;
    bool observatory;
    double readout, thermal, exposure, snr;
  };
  // The noise variance is the flux plus, for each of the 7 pixels, the readout noise squared and
  // the dark current times the exposure. A readout noise of 10 gives 900 + 7 * 100 = 1600 and 900
  // / 40 = 22.5; a dark current of 5 over 20 seconds gives the same. With neither, 900 / 30 = 30.
  // The 2083 of the first row is 900 + 7 * 169, a default readout noise of 13.
  const Case cases[] = {
      {"no observatory: the default readout noise", false, 0, 0, 20, 900 / std::sqrt(2083.0)},
      {"readout noise", true, 10, 0, 20, 22.5},
      {"dark current over the exposure", true, 0, 5, 20, 22.5},
      {"no exposure, no dark", true, 0, 5, 0, 30.0},
  };
  for (const Case& c : cases) {
    Field field;
    field.AddStar(150.5, 150.5, 13.0);
    field.context.instrumentalMagnitudes = true;
    field.context.catalogSettings.noLocalFitAstrometry = 1;
    field.context.frame->exposure = c.exposure;
    if (c.observatory) {
      field.context.observatory = Observatory{};
      field.context.observatory->timing.readoutNoise = c.readout;
      field.context.observatory->timing.thermalNoise = c.thermal;
    }
    const PixelFrame image = field.Render();
    CreateObservationInputs in = InputsFor(field, image, 200.5, 150.5);
    ApertureResult object = FlatObject();
    object.flux = 900.0;
    // FlatObject has the field's sky level, which would add its own noise; zero leaves the flux
    // and the camera.
    object.sky = 0.0;
    object.area = 7.0;
    in.givenObjectMeasurement = object;
    Observation out;
    ASSERT_EQ(CreateObservation(in, out), 0) << c.name;
    EXPECT_NEAR(out.snrCcd, c.snr, 1e-9) << c.name;
  }
}

// Stars drawn shift pixels right of where the plate solution puts them: the local fit moves the
// object by as much, which it may only do by less than 5 pixels.
TEST(CreateObservationTest, FittedPositionOnlyWithinFivePixels) {
  for (const double shift : {4.0, 6.0}) {
    Field field;
    for (int y = 50; y <= 250; y += 50)
      for (int x = 60; x <= 340; x += 70) {
        CatalogStar& star = field.AddStar(x + 0.5, y + 0.5, 13.5, 0.0);
        // The catalog keeps the unshifted place and only the light moves, so the fit sees the same
        // displacement at every star.
        field.Draw(x + 0.5 + shift, y + 0.5, Field::FluxOf(star.magnitude));
      }
    field.context.instrumentalMagnitudes = true;
    const PixelFrame image = field.Render();
    CreateObservationInputs in = InputsFor(field, image, 185.5, 175.5);
    // Wide enough to find the light 6 pixels from its predicted place; otherwise the second pass
    // would have no fit to refuse.
    in.peakSearchRadius = 8;
    in.givenObjectMeasurement = FlatObject();
    Observation out;
    ASSERT_EQ(CreateObservation(in, out), 0) << shift;
    const SkyPosition plate = field.frame().solution.PixelToSky(185.5, 175.5);
    // Light at x belongs to the catalog place x - shift, so a fit that follows the stars places
    // the object there.
    const SkyPosition fitted = Field::Truth(185.5 - shift, 175.5);
    const SkyPosition expected = shift < 5.0 ? fitted : plate;
    EXPECT_LT(AngularSeparationArcsec(out.ra, out.dec, expected.ra, expected.dec), 0.1) << shift;
    // Both shifts report the fit's star count and scatter: at 6 pixels only the position is
    // refused, not the rest of the fit.
    EXPECT_EQ(out.referenceStars, 21) << shift;
    EXPECT_LT(out.rmsRa, 0.3) << shift;  // the fit's scatter, not the -1 of no fit
    EXPECT_LT(out.rmsDec, 0.3) << shift;
  }
}

// Reference stars drawn 4 pixels off their catalog places are measured but left out of the fit.
TEST(CreateObservationTest, ReferenceStarCountIsTheFittedStars) {
  for (const int displaced : {0, 2}) {
    Field field;
    int drawnOff = 0;
    for (int y = 50; y <= 250; y += 50)
      for (int x = 60; x <= 340; x += 70) {
        // The counter advances only at the two chosen places, because && stops before it
        // elsewhere. They are the two grid stars nearest the object at (185.5, 175.5), where a
        // wrong star would pull the position most.
        const bool off = (y == 150 || y == 200) && x == 200 && drawnOff++ < displaced;
        CatalogStar& star = field.AddStar(x + 0.5, y + 0.5, 13.5, 0.0);
        field.Draw(x + 0.5 + (off ? 4.0 : 0.0), y + 0.5, Field::FluxOf(star.magnitude));
      }
    field.context.instrumentalMagnitudes = true;
    const PixelFrame image = field.Render();
    CreateObservationInputs in = InputsFor(field, image, 185.5, 175.5);
    // The displaced stars must lie within the search, so that they are found and then rejected
    // rather than simply missed.
    in.peakSearchRadius = 8;
    in.givenObjectMeasurement = FlatObject();
    Observation out;
    ASSERT_EQ(CreateObservation(in, out), 0) << displaced;
    EXPECT_EQ(out.referenceStars, 21 - displaced) << displaced;
    const SkyPosition truth = Field::Truth(185.5, 175.5);
    EXPECT_LT(AngularSeparationArcsec(out.ra, out.dec, truth.ra, truth.dec), 0.1) << displaced;
  }
}

// A mover of signal-to-noise ratio about 50 among catalog stars whose magnitudes match their
// light, on an exact and on a slightly wrong plate solution, of a mirrored frame and of one that
// is not.
TEST(CreateObservationTest, MoverPositionAndMagnitudeMatchTheTruth) {
  const double moverX = 210.37, moverY = 130.62, moverMagnitude = 15.75;
  struct Case {
    bool mirrored;
    PixelPosition off;
  };
  // The second offset is a whole pixel, since 0.8 and 0.6 are the sides of a right triangle with
  // hypotenuse 1. That is well over the 0.2 arcseconds allowed below, so the plate position alone
  // would not pass.
  const Case cases[] = {{true, {0.0, 0.0}}, {true, {0.8, -0.6}}, {false, {0.8, -0.6}}};
  for (const auto [mirrored, off] : cases) {
    SCOPED_TRACE(mirrored ? "mirrored" : "not mirrored");
    Field field(mirrored);
    field.AddGrid(11);
    field.Draw(moverX, moverY, Field::FluxOf(moverMagnitude));
    field.context.frame->solution = Field::Solution(off.x, off.y, mirrored);
    const PixelFrame image = field.Render(17);
    CreateObservationInputs in = InputsFor(field, image, 0.0, 0.0);
    in.precisePosition.reset();
    // The pixel that contains the mover; its fractions .37 and .62 have to come from the centroid.
    in.integerPosition = {210, 130};
    CatalogStarRefs used;
    // Receives the comparison stars the photometry used, counted below.
    in.compStarsOut = &used;
    Observation out;
    ASSERT_EQ(CreateObservation(in, out), 0) << off.x;
    const SkyPosition truth = Field::Truth(moverX, moverY, mirrored);
    EXPECT_LT(AngularSeparationArcsec(out.ra, out.dec, truth.ra, truth.dec), 0.2) << off.x;
    EXPECT_NEAR(out.magnitude, moverMagnitude, 0.05) << off.x;
    EXPECT_GE(out.referenceStars, 10) << off.x;
    EXPECT_EQ(used.size(), 7u) << off.x;
    // Keeps the mover as faint as the test intends: a brighter one would meet the position and
    // magnitude limits too easily.
    EXPECT_GT(out.object.snr, 40.0) << off.x;
    EXPECT_LT(out.object.snr, 70.0) << off.x;
  }
}

}  // namespace
