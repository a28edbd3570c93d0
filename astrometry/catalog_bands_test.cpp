/*
 * Pins the code tables and the choice of band, filter and magnitude for an image, mostly with
 * tables of cases that spell the codes as plain numbers, so that a renumbered constant or a moved
 * table row fails. The choice is first tested on hand-made codes. FramesWithFilters then writes
 * small FITS files and loads them, so that the codes travel from the FILTER card through the
 * frames to a star's magnitude.
 */
#include "astrometry/catalog_bands.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "astrometry/star_catalog.h"
#include "compute/compute_device.h"
#include "imagemodel/fits_test_files.h"
#include "imagemodel/img_frame.h"
#include "tests/run_ports_double.h"
#include "tests/test_support.h"

namespace {

using namespace varnu::test;

// Covers the whole table; 99 and 112 lie just outside its two ends, and 0xFFFF is kNoBand.
TEST(CatalogBands, NamesAndLetters) {
  struct Case {
    int code;
    const char* name;
    const char* letter;
  } cases[] = {
      {100, "(B) Blue", "B"},        {101, "(V) Visual", "V"},   {102, "(R) Red", "R"},
      {103, "(I) Infrared", "I"},    {104, "(g) Sloan g", "g"},  {105, "(r) Sloan r", "r"},
      {106, "(i) Sloan i", "i"},     {107, "(z) Sloan z", "z"},  {108, "(G) Gaia Broadband", "G"},
      {109, "(U) Ultraviolet", "U"}, {110, "(RP) Gaia RP", "R"}, {111, "(BP) Gaia BP", "B"},
      {99, "unknown", "?"},          {112, "unknown", "?"},      {0xFFFF, "unknown", "?"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetCatalogBandName(c.code), c.name) << c.code;
    EXPECT_EQ(GetBandLetter(c.code), c.letter) << c.code;
  }
}

// The filter table has its own order: blue is 101 here but 100 as a band. Codes 99 and 114 lie
// just outside the 14 filters.
TEST(CatalogBands, FilterNames) {
  struct Case {
    int code;
    const char* name;
  } cases[] = {{100, "(C) Clear/None"},
               {101, "(B) Blue"},
               {104, "(I) Infrared"},
               {105, "(u) Sloan u"},
               {109, "(z) Sloan z"},
               {110, "(J) Near-infrared J"},
               {112, "(K) Near-infrared K"},
               {113, "(U) Ultraviolet"},
               {114, "unknown"},
               {99, "unknown"}};
  for (const Case& c : cases) EXPECT_EQ(GetFilterName(c.code), c.name) << c.code;
}

// Indices 6 and -1 lie just outside the table and must give the fallbacks: an empty list, index 0
// and "Unknown".
TEST(CatalogBands, CatalogsTheirBandsAndNames) {
  using Codes = std::vector<std::uint16_t>;
  struct Case {
    int catalog;
    const char* name;
    Codes bands;
    int defaultIndex;
  } cases[] = {
      {0, "CMC15", {100, 101, 102, 103, 105}, 1},
      {1, "APASS", {100, 101, 102, 103, 104, 105, 106}, 1},
      {2, "UCAC4", {100, 101, 104, 105, 106}, 1},
      {3, "Gaia DR2", {108}, 0},
      {4, "Gaia EDR3", {108, 110, 111}, 0},
      {5, "ATLAS2", {100, 101, 102, 103, 104, 105, 106, 107}, 1},
      {6, "Unknown", {}, 0},
      {-1, "Unknown", {}, 0},
  };
  for (const Case& c : cases) {
    const auto bands = CatalogBandList(c.catalog);
    // A span has no equality operator, so the codes are copied into a vector to be compared.
    EXPECT_EQ(Codes(bands.begin(), bands.end()), c.bands) << c.catalog;
    EXPECT_EQ(DefaultBandIndex(c.catalog), c.defaultIndex) << c.catalog;
    EXPECT_EQ(GetCatalogName(c.catalog), c.name);
    // The name depends on the settings alone, so a catalog built from a null pointer is enough
    // here.
    StarCatalog catalog(nullptr);
    catalog.settings.catalogIndex = c.catalog;
    EXPECT_EQ(GetCatalogName(catalog), c.name);
  }
}

TEST(CatalogBands, BandForAnImage) {
  struct Case {
    int catalog, bandIndex;
    bool perImage;
    // -1 stands for an image that carries no band.
    int imageBand;
    bool gaiaColour;
    std::uint16_t band;
  } cases[] = {
      {2, 2, false, -1, false, 104},      // UCAC4's third band is g
      {2, 5, false, -1, false, kNoBand},  // no such index
      {2, -1, false, -1, false, kNoBand},
      {4, 2, false, -1, true, 111},   // BP after BP/RP tiles
      {4, 2, false, -1, false, 108},  // G after G-only tiles
      {4, 7, false, -1, false, 108},
      {4, 7, false, -1, true, kNoBand},
      {3, 1, false, -1, true, kNoBand},
      {3, 0, false, -1, true, 108},
      {6, 0, false, -1, true, kNoBand},
      {2, 1, true, 102, false, 101},  // UCAC4 has no R: the settings' band
      {2, 1, true, 105, false, 105},
      {2, 1, false, 105, false, 101},  // the image's band only with the option
      {1, 0, true, 99, false, 100},    // unknown image band
      {4, 0, true, 111, false, 111},   // the image's own band before the G-only rule
  };
  for (const Case& c : cases) {
    StarCatalogSettings s;
    s.catalogIndex = c.catalog;
    s.bandIndex = c.bandIndex;
    s.bandFromImageHeader = c.perImage;
    // The image's filter stays -1 because only its band may influence the result.
    EXPECT_EQ(CatalogBandFor(s, {c.imageBand, -1}, c.gaiaColour), c.band)
        << c.catalog << " " << c.bandIndex << " " << c.imageBand;
  }
}

// An index of 0 to 13 becomes 100 to 113. With the option on, the image's 107 wins over index 2,
// but 99 is below the first code, so index 2 gives 102. A valid image filter also makes the
// invalid index 14 harmless, since the index is then not looked at.
TEST(CatalogBands, FilterForAnImage) {
  struct Case {
    int filterIndex;
    bool perImage;
    int imageFilter;
    std::uint16_t filter;
  } cases[] = {
      {0, false, 107, 100},     {13, false, -1, 113}, {14, false, -1, kNoBand},
      {-1, false, -1, kNoBand}, {2, true, 107, 107},  {2, true, 99, 102},
      {14, true, 113, 113},
  };
  for (const Case& c : cases) {
    StarCatalogSettings s;
    s.filterIndex = c.filterIndex;
    s.bandFromImageHeader = c.perImage;
    EXPECT_EQ(FilterCodeFor(s, {-1, c.imageFilter}), c.filter)
        << c.filterIndex << " " << c.imageFilter;
  }
}

// The star has magnitudes in V and BP and a generic one of 11.0. Asked for R, it gives 0.0 with
// flags 0 and 11.0 with flags 0x0200; V stays 12.345 with either, as the band's own magnitude goes
// first.
TEST(CatalogBands, StarMagnitudeInABand) {
  CatalogStar star;
  star.SetBand(kSlotV, 12.345);
  star.SetBand(kSlotBP, 13.5);
  star.magnitude = 11.0;
  struct Case {
    std::uint16_t flags, band;
    double magnitude;
  } cases[] = {
      {0, 101, 12.345},    {0, 111, 13.5},          {0, 102, 0.0},         {0, kNoBand, 0.0},
      {0x0200, 102, 11.0}, {0x0200, kNoBand, 11.0}, {0x0200, 101, 12.345},
  };
  for (const Case& c : cases) {
    star.flags = c.flags;
    EXPECT_DOUBLE_EQ(StarMagnitudeInBand(star, c.band), c.magnitude) << c.flags << " " << c.band;
  }
}

// The main dialog with frames loaded from files whose FILTER the translator maps to codes.
struct FramesWithFilters {
  TempDir dir;
  ScopedDataDir data;
  // Declared before main because members are destroyed in reverse order: the frames in main go
  // first, then the devices they are attached to, and the directory last.
  std::vector<std::unique_ptr<ComputeDevice>> devices;
  RunPortsDouble main;

  explicit FramesWithFilters(const std::vector<std::string>& filters) {
    ImgFrameLoadOptions options;
    // Each row gives the FILTER text, then the band code, then the filter code. A text without a
    // row, such as "X" below, leaves both codes at -1.
    options.filterRows = {{"R", 102, 103}, {"g", 104, 106}};
    for (std::size_t k = 0; k < filters.size(); ++k) {
      const std::string path = dir.str() + "/f" + std::to_string(k) + ".fits";
      auto bytes =
          FitsHeaderBytes(ImageCards(16, 4, 4, {FitsCardText("FILTER", "'" + filters[k] + "'")}));
      Append(bytes, FitsDataBytes(std::vector<std::int16_t>(16, 0)));
      WriteFileBytes(path, bytes);
      // Each device is allocated on its own, so the address handed to the frame stays the same
      // while the vector grows.
      auto& device = *devices.emplace_back(std::make_unique<ComputeDevice>());
      // 32 bytes, the size of the 16 two-byte pixels written above.
      EXPECT_TRUE(device.Init(4 * 4 * 2, 1, 4, 4, true));
      auto& frame = *main.runFrames.emplace_back(std::make_unique<ImgFrame>());
      frame.AttachDevice(&device);
      EXPECT_EQ(frame.LoadFits(path, 0, options), ImgFrame::kLoaded);
    }
    main.runFrames.push_back(nullptr);  // an empty slot
  }
  // The main dialog frees only frames that are there.
  ~FramesWithFilters() { std::erase(main.runFrames, nullptr); }
};

// Indices 0 to 2 are loaded frames, 3 is the empty slot, 4 is past the end and -1 before the
// start; the last three must all read as unknown.
TEST(CatalogBands, ImagesOfTheMainDialog) {
  FramesWithFilters set({"R", "g", "X"});
  struct Case {
    int index;
    std::int32_t band, filter;
  } cases[] = {{0, 102, 103}, {1, 104, 106}, {2, -1, -1}, {3, -1, -1}, {4, -1, -1}, {-1, -1, -1}};
  for (const Case& c : cases) {
    const ImageBandCodes codes = ImageBandCodesAt(&set.main, c.index);
    EXPECT_EQ(codes.band, c.band) << c.index;
    EXPECT_EQ(codes.filter, c.filter) << c.index;
  }
  EXPECT_EQ(ImageBandCodesAt(nullptr, 0).band, -1);

  StarCatalog mainCatalog(&set.main, &set.main);
  // A reference, so the changes below reach the catalog that is passed to the functions.
  StarCatalogSettings& s = mainCatalog.settings;
  s.catalogIndex = kCatalogUcac4;
  // Index 0 is UCAC4's B (100) and filter index 1 is code 101, the values expected wherever the
  // image's own code can't be used.
  s.bandIndex = 0;
  s.filterIndex = 1;
  s.bandFromImageHeader = true;
  EXPECT_EQ(GetCatalogBandForImage(s, mainCatalog, 0), 100);  // UCAC4 has no R
  EXPECT_EQ(GetCatalogBandForImage(s, mainCatalog, 1), 104);
  EXPECT_EQ(GetCatalogBand2ForImage(s, &set.main, 0), 103);
  // Image 2 has the unmapped filter "X", so the settings give 100 + 1.
  EXPECT_EQ(GetCatalogBand2ForImage(s, &set.main, 2), 101);

  CatalogStar& star = mainCatalog.AddStar({}, {}, 0, 0, 9.0, {}, kCatalogUcac4, kStarFromCatalog);
  star.SetBand(kSlotg, 14.25);
  star.SetBand(kSlotB, 15.5);
  // Image 1 selects g, found in the star as 14.25. Image 0 carries R, which UCAC4 lacks, so index
  // 0 selects B with 15.5.
  EXPECT_DOUBLE_EQ(GetCatalogStarMagnitude(mainCatalog, star, 1), 14.25);
  EXPECT_DOUBLE_EQ(GetCatalogStarMagnitude(mainCatalog, star, 0), 15.5);

  // Another catalog's settings; the main catalog's Gaia colour flag.
  StarCatalog other(&set.main, &set.main);
  other.settings.catalogIndex = kCatalogGaiaEdr3;
  // Index 2 is BP, which counts only when the main catalog has Gaia colours.
  other.settings.bandIndex = 2;
  star.SetBand(kSlotBP, 13.0);
  star.SetBand(kSlotG, 12.0);
  // The two catalogs' flags differ in both checks, so the result tells which one is read: G with
  // 12.0 while the main catalog's is off, BP with 13.0 once it is on.
  other.gaiaColour = true;
  EXPECT_DOUBLE_EQ(GetCatalogStarMagnitude(other, star, 0, mainCatalog), 12.0);
  mainCatalog.gaiaColour = true;
  other.gaiaColour = false;
  EXPECT_DOUBLE_EQ(GetCatalogStarMagnitude(other, star, 0, mainCatalog), 13.0);
}

}  // namespace
