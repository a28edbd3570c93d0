#include "imagemodel/image_manager_entry.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "imagemodel/fits_test_files.h"
#include "imagemodel/image_manager_footer.h"
#include "tests/test_support.h"

namespace {

using varnu::test::FitsCardText;
using varnu::test::FitsHeaderBytes;
using varnu::test::ImageCards;
using varnu::test::TempDir;
using varnu::test::WriteFileBytes;

// A header-only image file: the refresh reads nothing past the header.
std::string WriteImage(const TempDir& dir, const std::string& name, const std::string& date,
                       double exposure, int bitpix = 16, std::vector<std::string> more = {}) {
  more.push_back(FitsCardText("DATE-OBS", "'" + date + "'"));
  more.push_back(FitsCardText("EXPTIME", std::to_string(exposure)));
  auto path = dir.path() / name;
  WriteFileBytes(path, FitsHeaderBytes(ImageCards(bitpix, 100, 80, more)));
  return path.string();
}

EntryList EntriesFor(const std::vector<std::string>& paths) {
  EntryList entries;
  for (const std::string& p : paths) {
    auto e = std::make_unique<ImgMgrEntry>();
    e->path = p;
    entries.push_back(std::move(e));
  }
  return entries;
}

TEST(ImageManagerEntryTest, RefreshOrdersByTimeAndDerivesColumns) {
  TempDir dir;
  EntryList entries = EntriesFor({WriteImage(dir, "t.fits", "2024-01-14T03:01:00.000", 30),
                                  WriteImage(dir, "early.fits", "2024-01-14T03:00:00.000", 30),
                                  WriteImage(dir, "late.fits", "2024-01-14T03:03:00.000", 30)});
  entries[0]->flags = kEntryFlagRemove;
  EntryRefreshResult result = RefreshEntryList(entries, ObservationTiming{});
  ASSERT_EQ(entries.size(), 3u);
  const char* order[] = {"early.fits", "t.fits", "late.fits"};
  const double delta[] = {0, 1, 2};
  const double elapsed[] = {0.5, 1.5, 3.5};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(entries[i]->path.ends_with(order[i]));
    EXPECT_EQ(entries[i]->position, i);
    EXPECT_DOUBLE_EQ(entries[i]->deltaTime, delta[i]);
    EXPECT_DOUBLE_EQ(entries[i]->totalElapsed, elapsed[i]);
    EXPECT_DOUBLE_EQ(entries[i]->exposure, 30.0);
    EXPECT_FALSE(entries[i]->plateSolved);
  }
  EXPECT_EQ(entries[1]->flags, kEntryFlagRemove);  // flags survive the refresh
  EXPECT_EQ(entries[0]->dateText, "2024-01-14 03:00:00.000");
  EXPECT_EQ(entries[0]->filter, "---");
  EXPECT_FALSE(entries[0]->mpcDateText.empty());
  EXPECT_TRUE(result.sameBitpix);
  EXPECT_FALSE(result.anyStacked);
  auto texts = EntryColumnTexts(*entries[2], 2);
  EXPECT_EQ(texts[0], "3");
  EXPECT_EQ(texts[3], "2.000000");
  EXPECT_EQ(texts[4], "3.500000");
  EXPECT_EQ(texts[6], "No");
  EXPECT_EQ(texts[7], "100");
  EXPECT_EQ(texts[9], "16");
}

TEST(ImageManagerEntryTest, BitDepthsStackedCardFilterAndUnreadableFiles) {
  TempDir dir;
  struct Case {
    std::vector<int> bitpix;
    bool same;
  };
  for (const Case& c : {Case{{16, 16, -32}, false}, Case{{16}, true}, Case{{16, 16}, true}}) {
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < c.bitpix.size(); ++i)
      paths.push_back(WriteImage(dir, "b" + std::to_string(i) + ".fits",
                                 "2024-01-14T03:0" + std::to_string(i) + ":00", 10, c.bitpix[i]));
    EntryList entries = EntriesFor(paths);
    EXPECT_EQ(RefreshEntryList(entries, ObservationTiming{}).sameBitpix, c.same);
  }

  EntryList entries =
      EntriesFor({WriteImage(dir, "s.fits", "2024-01-14T04:00:00", 10, 16,
                             {FitsCardText("STACK", "T"), FitsCardText("FILTER", "'Rc      '")}),
                  (dir.path() / "missing.fits").string(),
                  WriteImage(dir, "fs.fits", "2024-01-14T04:01:00", 10, 16,
                             {FitsCardText("FILTERS", "'Ic'")})});
  entries[1]->obsTime = 5.0;
  EntryRefreshResult result = RefreshEntryList(entries, ObservationTiming{});
  EXPECT_TRUE(result.anyStacked);
  ASSERT_TRUE(entries[0]->path.ends_with("missing.fits"));  // keeps its time of 5 s
  EXPECT_DOUBLE_EQ(entries[0]->obsTime, 5.0);
  EXPECT_DOUBLE_EQ(entries[0]->exposure, 0.0);
  EXPECT_EQ(entries[0]->filter, "---");
  EXPECT_EQ(entries[1]->filter, "Rc");
  EXPECT_EQ(EntryColumnTexts(*entries[2], 2)[10], "Ic");  // FILTERS when there is no FILTER
}

// Unreadable files stay rows, are reported once, and count in neither the size nor the time.
TEST(ImageManagerEntryTest, UnreadableFilesAreReportedOnceAndLeftOutOfTheFooterFigures) {
  TempDir dir;
  WriteFileBytes(dir.path() / "empty.fits", {});
  WriteFileBytes(dir.path() / "notes.fits", {'n', 'o', 't', 'e', 's', '\n'});
  const std::string empty = (dir.path() / "empty.fits").string();
  const std::string notes = (dir.path() / "notes.fits").string();
  EntryList entries = EntriesFor({WriteImage(dir, "a.fits", "2024-01-14T03:00:00", 30), empty,
                                  WriteImage(dir, "b.fits", "2024-01-14T03:02:00", 30), notes});
  EntryRefreshResult result = RefreshEntryList(entries, ObservationTiming{});
  EXPECT_EQ(result.newlyUnreadable, (std::vector<std::string>{empty, notes}));
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_TRUE(entries[0]->unreadable);  // time 0 sorts them first
  EXPECT_TRUE(entries[1]->unreadable);
  EXPECT_FALSE(entries[2]->unreadable);
  // The readable rows' times count from the first readable row.
  for (int i : {0, 1}) EXPECT_EQ(entries[i]->deltaTime, 0.0) << i;
  EXPECT_DOUBLE_EQ(entries[2]->deltaTime, 0.0);
  EXPECT_DOUBLE_EQ(entries[2]->totalElapsed, 0.5);
  EXPECT_DOUBLE_EQ(entries[3]->deltaTime, 2.0);
  EXPECT_DOUBLE_EQ(entries[3]->totalElapsed, 2.5);
  const ImageSetFooter footer = ComputeImageSetFooter(entries);
  EXPECT_EQ(footer.totalTime, "Total Time: 2.500 min");
  EXPECT_EQ(footer.totalSize, "Total Size: 31.25 KB");  // two frames of 100 x 80 x 2 bytes
  EXPECT_EQ(footer.imageCount, "Image Count: 4");
  EXPECT_EQ(footer.totalExposure, "Total Exp: 1.000 min");

  EXPECT_TRUE(RefreshEntryList(entries, ObservationTiming{}).newlyUnreadable.empty());
  WriteFileBytes(dir.path() / "notes.fits", FitsHeaderBytes(ImageCards(16, 100, 80, {})));
  RefreshEntryList(entries, ObservationTiming{});
  std::filesystem::remove(dir.path() / "notes.fits");
  EXPECT_EQ(RefreshEntryList(entries, ObservationTiming{}).newlyUnreadable,
            std::vector<std::string>{notes});

  EntryList none = EntriesFor({empty});
  RefreshEntryList(none, ObservationTiming{});
  EXPECT_EQ(ComputeImageSetFooter(none).totalTime, "Total Time: 0.000 sec");
  EXPECT_EQ(ComputeImageSetFooter(none).totalSize, "Total Size: 0 bytes");
}

TEST(ImageManagerEntryTest, PurgeKeepsTheOrderOfTheRest) {
  EntryList entries = EntriesFor({"a", "b", "c", "d"});
  entries[1]->removed = entries[3]->removed = true;
  PurgeRemovedEntries(entries);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0]->path, "a");
  EXPECT_EQ(entries[1]->path, "c");
}

TEST(ImageManagerFooterTest, Texts) {
  EntryList two = EntriesFor({"a", "b"});
  for (auto& e : two) {
    e->bitpix = 16;
    e->width = e->height = 4096;
  }
  EXPECT_EQ(ComputeImageSetFooter(two).totalSize, "Total Size: 64.00 MB");

  EntryList three = EntriesFor({"a", "b", "c"});
  for (int i = 0; i < 3; ++i) {
    three[i]->obsTime = 1000.0 + 30 * i;
    three[i]->exposure = 30;
  }
  three[0]->plateSolved = true;
  ImageSetFooter f = ComputeImageSetFooter(three);
  EXPECT_EQ(f.totalTime, "Total Time: 1.500 min");
  EXPECT_EQ(f.totalExposure, "Total Exp: 1.500 min");
  EXPECT_EQ(f.imageCount, "Image Count: 3");
  EXPECT_EQ(f.plateSolved, "Plate Solved: Yes");

  ImageSetFooter empty = ComputeImageSetFooter({});
  EXPECT_EQ(empty.imageCount, "Image Count: 0");
  EXPECT_EQ(empty.totalSize, "Total Size: 0 bytes");
  EXPECT_EQ(empty.totalTime, "Total Time: 0.000 sec");
  EXPECT_EQ(empty.plateSolved, "Plate Solved: No");

  struct Size {
    double bytes;
    const char* text;
  };
  for (const Size& s : {Size{1023, "1023 bytes"}, Size{1024, "1.00 KB"}, Size{1048576, "1.00 MB"},
                        Size{1073741824.0 * 3, "3.00 GB"}})
    EXPECT_EQ(FormatByteSize(s.bytes), s.text);
  struct Span {
    double seconds;
    const char* text;
  };
  for (const Span& s :
       {Span{59.5, "59.500 sec"}, Span{3600, "1.000 hrs"}, Span{86400 * 2, "2.000 days"}})
    EXPECT_EQ(FormatSeconds(s.seconds), s.text);

  // A set too large for 32-bit sizes.
  EntryList big = EntriesFor(std::vector<std::string>(300, "x"));
  for (auto& e : big) {
    e->bitpix = -32;
    e->width = e->height = 8192;
  }
  EXPECT_EQ(ComputeImageSetFooter(big).totalSize, "Total Size: 75.00 GB");
}

}  // namespace
