/*
 * Checks the list operations on small lists whose stars carry their starting index as id, so the
 * expected order can be written as a string of ids. Addresses are compared as well, since callers
 * hold pointers into the lists: a copy must have new records, a shuffle must keep the old ones,
 * and a search must return the record in the list itself.
 */
#include "astrometry/catalog_star_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Stars "0", "1", ... with flags from the list.
CatalogStarList Numbered(int count, std::vector<std::uint16_t> flags = {}) {
  // Stars past the end of flags keep flags of 0, and ra equals the index, so records differ in
  // more than their id.
  CatalogStarList stars;
  for (int k = 0; k < count; ++k) {
    CatalogStar& star = stars.emplace_back();
    std::strcpy(star.id, std::to_string(k).c_str());
    star.ra = k;
    if (k < static_cast<int>(flags.size())) star.flags = flags[k];
  }
  return stars;
}

std::string Ids(const CatalogStarList& stars) {
  std::string text;
  for (const CatalogStar& star : stars) text += std::string(star.id) + " ";
  return text;
}

std::string Ids(const CatalogStarRefs& stars) {
  std::string text;
  for (const CatalogStar* star : stars) text += std::string(star->id) + " ";
  return text;
}

TEST(CatalogStarList, FilterTakesStarsSharingABitInOrder) {
  CatalogStarList stars = Numbered(5, {0x0001, 0x0002, 0x0003, 0x0040, 0x0000});
  // Starts with a leftover entry, so the first case also shows that the filter empties its output;
  // later cases reuse the list filled before them.
  CatalogStarRefs picked = {&stars.back()};
  struct Case {
    std::uint16_t mask;
    const char* ids;
  } cases[] = {{0x0001, "0 2 "}, {0x0002, "1 2 "}, {0x0042, "1 2 3 "}, {0x0000, ""}};
  for (const Case& c : cases) {
    FilterCatalogStarsByFlags(stars, picked, c.mask);
    EXPECT_EQ(Ids(picked), c.ids) << c.mask;
  }
}

TEST(CatalogStarList, CopyReplacesTheTarget) {
  const CatalogStarList source = Numbered(3);
  // Longer than the source, so the copy has to drop the two surplus stars as well as overwrite the
  // first three.
  CatalogStarList target = Numbered(5);
  CopyCatalogStarList(source, target);
  EXPECT_EQ(Ids(target), "0 1 2 ");
  // Compares the whole record, not just the id that Ids shows.
  EXPECT_EQ(std::memcmp(&target.back(), &source.back(), sizeof(CatalogStar)), 0);
  EXPECT_NE(&target.front(), &source.front());
  CopyCatalogStarList(CatalogStarList{}, target);
  EXPECT_TRUE(target.empty());
}

TEST(CatalogStarList, ClearAndTrim) {
  struct Case {
    int count;
    std::size_t keep;
    const char* ids;
  } cases[] = {{0, 0, ""}, {3, 0, ""}, {3, 2, "0 1 "}, {3, 3, "0 1 2 "}, {3, 7, "0 1 2 "}};
  for (const Case& c : cases) {
    CatalogStarList stars = Numbered(c.count);
    TrimCatalogStarList(stars, c.keep);
    EXPECT_EQ(Ids(stars), c.ids) << c.count << " " << c.keep;
  }
  CatalogStarList stars = Numbered(4);
  ClearCatalogStarList(stars);
  EXPECT_TRUE(stars.empty());
}

TEST(CatalogStarList, ShuffleMovesEveryStarAndKeepsTheRecords) {
  for (unsigned seed = 1; seed <= 4; ++seed) {
    // Starts at 2 because a single star has no other place to go.
    for (int count = 2; count <= 9; ++count) {
      CatalogStarList stars = Numbered(count);
      CatalogStarRefs before;
      for (CatalogStar& star : stars) before.push_back(&star);
      // Needed before each call: mode 2 takes the generator as it stands, and the previous shuffle
      // left it seeded with the time.
      std::srand(seed);
      ShuffleCatalogStars(stars, 2);
      ASSERT_EQ(stars.size(), static_cast<std::size_t>(count));
      int k = 0;
      std::vector<bool> seen(count, false);
      for (const CatalogStar& star : stars) {
        const int id = std::atoi(star.id);
        EXPECT_NE(id, k++) << "a star kept its place: seed " << seed << ", " << count;
        // Together with the count below, this proves that no star was lost or doubled.
        seen[id] = true;
        EXPECT_EQ(before[id], &star) << "the record moved in memory";
      }
      EXPECT_EQ(std::count(seen.begin(), seen.end(), true), count);
    }
  }
}

TEST(CatalogStarList, ShuffleModeZeroRepeatsAndOtherModesUseTheGenerator) {
  auto shuffled = [](int mode) {
    CatalogStarList stars = Numbered(12);
    ShuffleCatalogStars(stars, mode);
    return Ids(stars);
  };
  const std::string first = shuffled(0);
  EXPECT_NE(first, Ids(Numbered(12)));
  EXPECT_EQ(shuffled(0), first);
  // Seeding by hand and shuffling in mode 2 must match mode 0. The seed has to come after the
  // calls above, as each of them reseeds on its way out.
  std::srand(1000);
  EXPECT_EQ(shuffled(2), first);

  for (int mode : {0, 1, 2}) {
    CatalogStarList one = Numbered(1);
    ShuffleCatalogStars(one, mode);
    EXPECT_EQ(Ids(one), "0 ");
    CatalogStarList none;
    ShuffleCatalogStars(none, mode);
    EXPECT_TRUE(none.empty());
  }
}

TEST(CatalogStarList, NearestTakesTheFirstWithinFiveRadiiUnlessALaterIsCloser) {
  // The offsets are applied to the declination alone, so the separation equals the offset without
  // a cosine factor; 3 arcseconds is 3/3600 of a degree.
  const double arcsec = 1.0 / 3600.0;
  struct Case {
    std::vector<double> offsets;  // arcseconds north of (10, 20), in list order
    double radius;
    int expected;  // index, -1 none
  } cases[] = {
      {{3, 3}, 1, 0},       // equal distance: the earlier
      {{3, 2, 2.5}, 1, 1},  // strictly closer replaces
      {{6, 4.9, 1}, 1, 2},  // the first is beyond 5 radii
      {{5.01, 7}, 1, -1},   // nothing within 5 radii
      {{9.9}, 2, 0},        // 5 radii of 2
      {{}, 1, -1},
  };
  for (const Case& c : cases) {
    CatalogStarList stars;
    for (double offset : c.offsets) {
      CatalogStar& star = stars.emplace_back();
      star.ra = 10.0;
      star.dec = 20.0 + offset * arcsec;
    }
    CatalogStarRefs refs;
    for (CatalogStar& star : stars) refs.push_back(&star);
    // An address in stars, so both overloads must find the same record, whether they walk the list
    // or the pointers.
    const CatalogStar* expected = c.expected < 0 ? nullptr : &*std::next(stars.begin(), c.expected);
    EXPECT_EQ(FindNearestCatalogStar(stars, 10.0, 20.0, c.radius), expected) << c.expected;
    EXPECT_EQ(FindNearestCatalogStar(refs, 10.0, 20.0, c.radius), expected) << c.expected;
  }
}

}  // namespace
