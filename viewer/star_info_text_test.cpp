/*
 * Compares the window's texts literally, including line ends, padding and the order of lines. The
 * helpers build stars at one fixed position, so kHeader serves as the expected position text for
 * both kinds of star. Further tests cover the parts on their own: rounding of positions,
 * temperature and class, and the range of a variable star.
 */
#include "viewer/star_info_text.h"

#include <gtest/gtest.h>

namespace {

CatalogStar Star(std::int16_t kind, std::uint16_t flags, double magnitude) {
  CatalogStar star;
  star.kind = kind;
  star.flags = flags;
  star.magnitude = magnitude;
  star.ra = 150.12345;
  star.dec = 20.54321;
  return star;
}

// A UCAC4 star with B, V and the g, r, i bands.
CatalogStar Ucac4Star() {
  // The magnitudes are multiples of 1/8, which are exact both in binary and in thousandths, so B -
  // V is 0.75 and no digit in the texts depends on rounding.
  CatalogStar star =
      Star(kCatalogUcac4, kStarFromCatalog | kStarInMagnitudeLimits | kStarHasBV, 12.875);
  star.SetBand(kSlotB, 13.625);
  star.SetBand(kSlotV, 12.875);
  star.SetBand(kSlotg, 13.25);
  star.SetBand(kSlotr, 12.5);
  star.SetBand(kSloti, 12.125);
  return star;
}

// m2 is stored in magnitudeMin even when it is an amplitude; minIsAmplitude tells the two apart.
VariableStar Variable(double m1, double m2, double period, bool m2IsAmplitude = false) {
  VariableStar v;
  v.minIsAmplitude = m2IsAmplitude;
  v.ra = 150.12345;
  v.dec = 20.54321;
  v.magnitudeMax = m1;
  v.magnitudeMin = m2;
  v.period = period;
  v.name = "V0001 Test";
  return v;
}

// 150.12345 degrees are 10.00823 hours, or 10 00 29.63, and 20.54321 degrees are +20 32 35.6.
constexpr const char* kHeader = "RA= 10 00 29.63\r\nDE=+20 32 35.6\r\n";

TEST(StarInfoTextTest, BandStarShowsEveryBandColourClassAndTemperature) {
  const CatalogStar star = Ucac4Star();
  const double bv = StarColorIndex(star);
  EXPECT_DOUBLE_EQ(bv, 0.75);
  const StarInfoTexts texts = CatalogStarTexts(star, bv, 12.9, nullptr);
  EXPECT_EQ(texts.left, std::string("Catalog=[UCAC4]\r\n") + kHeader +
                            "\r\nMag( B)=[ 13.625]"
                            "\r\nMag( V)=[ 12.875]"
                            "\r\nMag(SG)=[ 13.250]"
                            "\r\nMag(SR)=[ 12.500]"
                            "\r\nMag(SI)=[ 12.125]"
                            "\r\n  (B-V)=[  0.750]\r\n");
  // 0.75 is 0.07 from K0 at 0.82 and 0.09 from G5 at 0.66, hence K0. The selected magnitude of
  // 12.9 is the argument passed in, not the star's V of 12.875.
  EXPECT_EQ(texts.right,
            "Mag(selected band): 12.900\r\nClassification: K0\r\nTemperature: 5436 K\r\n");
  EXPECT_TRUE(texts.hasStarColor);
  EXPECT_DOUBLE_EQ(texts.starBV, 0.75);

  const VariableStar variable = Variable(12.5, 0.8, 0.5, true);
  // A matched variable star only appends its lines to the right box.
  EXPECT_EQ(CatalogStarTexts(star, bv, 12.9, &variable).right,
            texts.right + VariableStarLines(variable));
}

TEST(StarInfoTextTest, BandOrderAndLabelsOfTheGaiaBands) {
  CatalogStar star = Star(kCatalogGaiaEdr3, kStarFromCatalog | kStarInMagnitudeLimits, 15.0);
  // The bands are set in the reverse of the order expected in the text, so the test would notice
  // lines that follow the order of setting.
  star.SetBand(kSlotRP, 14.5);
  star.SetBand(kSlotG, 15.0);
  star.SetBand(kSlotBP, 15.5);
  star.SetBand(kSlotU, 16.0);
  const StarInfoTexts texts = CatalogStarTexts(star, StarColorIndex(star), 15.0, nullptr);
  EXPECT_EQ(texts.left,
            std::string("Catalog=[Gaia EDR3]\r\n")
                .append(kHeader)
                .append("\r\nMag( U)=[ 16.000]\r\nMag(BP)=[ 15.500]\r\nMag( G)=[ 15.000]"
                        "\r\nMag(RP)=[ 14.500]\r\n"));
}

TEST(StarInfoTextTest, StarWithoutBVOrBands) {
  CatalogStar vOnly = Star(kCatalogApass, kStarFromCatalog | kStarInMagnitudeLimits, 11.5);
  vOnly.SetBand(kSlotV, 11.5);
  // kNoColorIndex is returned unchanged, so an exact comparison works.
  EXPECT_EQ(StarColorIndex(vOnly), kNoColorIndex);
  const StarInfoTexts banded = CatalogStarTexts(vOnly, kNoColorIndex, 11.5, nullptr);
  EXPECT_EQ(banded.left,
            std::string("Catalog=[APASS]\r\n") + kHeader + "\r\nMag( V)=[ 11.500]\r\n");
  EXPECT_EQ(banded.right, "Mag(selected band): 11.500\r\n");
  EXPECT_FALSE(banded.hasStarColor);

  // Without kStarInMagnitudeLimits both boxes show the model-fit magnitude, and the selected
  // magnitude of 0.0 appears nowhere.
  const StarInfoTexts plain =
      CatalogStarTexts(Star(kCatalogCmc15, kStarFromCatalog, 14.2), kNoColorIndex, 0.0, nullptr);
  EXPECT_EQ(plain.left, std::string("Catalog=[CMC15]\r\n") + kHeader + "Mag(model fit)=14.200\r\n");
  EXPECT_EQ(plain.right, "[Star only used for astrometry]\r\nMag(model fit): 14.200\r\n");
  EXPECT_FALSE(plain.hasStarColor);

  // kCatalogAtlas is the last code accepted, so it checks the upper bound itself.
  EXPECT_EQ(StarCatalogName(kCatalogAtlas), "ATLAS2");
  EXPECT_EQ(StarCatalogName(9), "?");
  EXPECT_EQ(StarCatalogName(-1), "?");
}

TEST(StarInfoTextTest, PositionRoundsOnceWithCarries) {
  VariableStar v = Variable(0, 0, 0);
  // 59.999 seconds round to 60.00, which carries through minutes and hours to 24 and wraps to 00.
  // The declination's 59.96 rounds to 60.0 and carries to 90 degrees.
  v.ra = (23.0 + 59.0 / 60 + 59.999 / 3600) * 15.0;
  v.dec = -(89.0 + 59.0 / 60 + 59.96 / 3600);
  EXPECT_EQ(VariableStarTexts(v).left,
            "Catalog=[VSX]\r\nRA= 00 00 00.00\r\nDE=-90 00 00.0\r\n\r\n");
  v.ra = -15.0;  // brought into 0..360
  v.dec = 0.06 / 3600;
  EXPECT_EQ(VariableStarTexts(v).left,
            "Catalog=[VSX]\r\nRA= 23 00 00.00\r\nDE=+00 00 00.1\r\n\r\n");
}

TEST(StarInfoTextTest, TemperatureAndSpectralClass) {
  struct Case {
    double bv;
    const char* temperature;
    const char* spectral;
  };
  // -0.66 itself gets the bounded text, while -0.65 is still calculated. Values beyond either end
  // of the class table take its first or last class, as 3.0 does with M5.
  for (const Case& c : {
           Case{-0.66, "Temperature: >363000 K\r\n", "B0"},
           Case{-0.65, "Temperature: 213265 K\r\n", "B0"},
           Case{0.656, "Temperature: 5757 K\r\n", "G5"},
           Case{0.75, "Temperature: 5436 K\r\n", "K0"},
           Case{3.0, "Temperature: 2392 K\r\n", "M5"},
       }) {
    EXPECT_EQ(TemperatureLine(c.bv), c.temperature) << c.bv;
    EXPECT_EQ(SpectralClassOf(SpectralClassTable(), c.bv), c.spectral) << c.bv;
  }
  EXPECT_EQ(SpectralClassOf({}, 0.5), "???");
  EXPECT_EQ(SpectralClassTable().size(), 12u);
}

TEST(StarInfoTextTest, VariableMagnitudesFromTheTwoValues) {
  struct Case {
    double m1, m2;
    bool m2IsAmplitude;
    std::optional<double> minimum, maximum, amplitude;
  };
  // The last three cases each lack a value, and whatever would have to be derived from it must
  // stay empty.
  for (const Case& c : {
           Case{12.5, 0.8, true, 13.3, 12.5, 0.8},
           Case{3.48, 4.37, false, 4.37, 3.48, 0.89},  // bright stars keep both magnitudes
           Case{11.0, 12.5, false, 12.5, 11.0, 1.5},
           Case{0.0, 14.1, false, 14.1, std::nullopt, std::nullopt},
           Case{0.0, 0.4, true, std::nullopt, std::nullopt, 0.4},
           Case{11.2, 0.0, false, std::nullopt, 11.2, std::nullopt},
       }) {
    const VariableMagnitudes m = VariableStarMagnitudes(c.m1, c.m2, c.m2IsAmplitude);
    for (auto [got, want] : {std::pair{m.minimum, c.minimum}, std::pair{m.maximum, c.maximum},
                             std::pair{m.amplitude, c.amplitude}}) {
      // The fatal assertion leaves the test on a mismatch, so got is not dereferenced below while
      // empty.
      ASSERT_EQ(got.has_value(), want.has_value()) << c.m1 << " " << c.m2;
      if (want) {
        EXPECT_NEAR(*got, *want, 1e-9) << c.m1 << " " << c.m2;
      }
    }
  }
}

TEST(StarInfoTextTest, VariableStarLines) {
  const VariableStar v = Variable(12.5, 0.8, 0.5, true);
  const std::string lines =
      "Period: 0.500 days\r\nPeriod: 12.000 hours\r\nMagMin: 13.300\r\nMagMax: 12.500\r\n"
      "Amplitude: 0.800\r\nName: [V0001 Test]\r\n";
  EXPECT_EQ(VariableStarLines(v), lines);
  EXPECT_EQ(VariableStarTexts(v).right, lines);
  EXPECT_FALSE(VariableStarTexts(v).hasStarColor);
  // Both magnitudes are 0 here, which yields a minimum of 0 that has to be printed as unknown.
  EXPECT_EQ(VariableStarLines(VariableStar{}),
            "Period: Unknown\r\nMagMin: Unknown\r\nMagMax: Unknown\r\nAmplitude: Unknown\r\n"
            "Name: []\r\n");
  // Two equal magnitudes give an amplitude of 0 that is a real result and is printed as a number.
  EXPECT_EQ(VariableStarLines(Variable(11.0, 11.0, 0)),
            "Period: Unknown\r\nMagMin: 11.000\r\nMagMax: 11.000\r\nAmplitude: 0.000\r\n"
            "Name: [V0001 Test]\r\n");
}

}  // namespace
