/*
 * Pins the row texts, sort orders, colours and notes to fixed values, mostly through tables of
 * cases whose failures name the case. Known plants a one-character key in word216 and Lookup
 * builds the catalogue texts from it, so no orbit records are needed. SortedNums numbers the
 * tracks by input position, which lets a sort be checked as a list of places.
 */
#include "review/track_list_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using namespace review;

// It is an int, so these tracks must not reach OrbitRecordTexts, which would read it as an
// OrbitRecord.
const int kObject = 1;  // any address stands for a matched known object

TrackRecord Known(double mag, const char* number = "1", double dist = 0.1) {
  TrackRecord t;
  t.knownObject = &kObject;
  t.knownObjectMag = mag;
  t.knownObjectSpeed = 1.234;
  t.knownObjectPA = 45.67;
  t.knownObjectDistance = dist;
  t.word216 = static_cast<std::uint64_t>(number[0]);  // the lookup's key in these tests
  return t;
}

// Number "(<key>)", name "N<key>", type 200 for key 'C'.
KnownObjectLookup Lookup() {
  return [](const TrackRecord& t) -> std::optional<KnownObjectTexts> {
    if (!t.knownObject) return std::nullopt;
    // Key '4' gives number "(4)", name "N4" and type 0.
    const char key = static_cast<char>(t.word216);
    return KnownObjectTexts{std::string("(") + key + ")", std::string("N") + key,
                            key == 'C' ? 200 : 0};
  };
}

TEST(TrackListRowsTest, CellTexts) {
  TrackRecord plain;
  plain.Num = 7;
  plain.X = 12;
  plain.Y = 34;
  plain.Quality = 0.456;
  // The nearest double lies just below 1.005, so two decimals give "1.00" and not "1.01".
  plain.speed = 1.005;
  // Only the text is rounded, and it is not wrapped afterwards, so the cell reads "360.0" and not
  // "0.0".
  plain.positionAngle = 359.96;
  plain.confidenceClass = 3;
  plain.distance = 2.5;
  struct Case {
    const char* name;
    TrackRecord track;
    bool geometry, distanceValid;
    int column;
    const char* text;
  } cases[] = {
      {"num", plain, true, false, 0, "7"},
      {"speed", plain, true, false, 1, "1.00"},
      {"pa", plain, true, false, 2, "360.0"},
      {"speed without first frame", plain, false, false, 1, "---"},
      {"pa without first frame", plain, false, false, 2, "---"},
      {"no known object speed", plain, true, false, 3, "---"},
      {"no known object number", plain, true, false, 6, "---"},
      {"no known object dist", plain, true, false, 8, "---"},
      {"x", plain, true, false, 9, "12"},
      {"y", plain, true, false, 10, "34"},
      {"quality", plain, true, false, 11, "0.46"},
      {"confidence", plain, true, false, 12, "Med"},
      {"distance hidden", plain, true, false, 13, "---"},
      {"distance shown", plain, true, true, 13, "2.500"},
      {"obj speed", Known(5), true, false, 3, "1.23"},
      {"obj pa", Known(5), true, false, 4, "45.7"},
      {"mag 100 shown", Known(100.0), true, false, 5, "100.0"},
      {"mag above 100 hidden", Known(100.01), true, false, 5, "---"},
      {"comet mag hidden", Known(12.0, "C"), true, false, 5, "---"},
      {"obj number", Known(5, "4"), true, false, 6, "(4)"},
      {"obj name", Known(5, "4"), true, false, 7, "N4"},
      {"obj dist", Known(5, "4", 0.12345), true, false, 8, "0.123"},
  };
  for (const Case& c : cases) {
    TrackRowContext context;
    // Only the presence of a geometry matters here, as the row takes speed and angle as stored and
    // computes nothing from the scale.
    if (c.geometry) context.geometry = PlateGeometry{1.0, 0.0, false};
    context.distanceValid = c.distanceValid;
    context.knownObject = Lookup();
    EXPECT_EQ(MakeTrackRowTexts(c.track, context)[c.column], c.text) << c.name;
  }
  // Index 5 lies past the last class and falls back to the dashes. The empty context is enough
  // because this column needs neither geometry nor lookup.
  const char* classes[] = {"---", "None", "Low", "Med", "High", "---"};
  for (int k = 0; k < 6; ++k) {
    TrackRecord t;
    t.confidenceClass = k;
    EXPECT_EQ(MakeTrackRowTexts(t, {})[12], classes[k]) << k;
  }
}

TEST(TrackListRowsTest, SkyMotionFollowsRefinedFlag) {
  TrackRecord t;
  t.RateX = 60.0;  // one pixel a minute along x
  // The rates count time per pixel, so 1e9 means practically no motion along that axis. The
  // tracker's 60 along x is one pixel a minute, times the scale of 2 gives a speed of 2; the
  // refined 30 along y is two pixels a minute and gives 4.
  t.RateY = 1e9;
  t.refinedRateX = 1e9;
  t.refinedRateY = 30.0;
  const PlateGeometry geometry{2.0, 0.0, false};
  StoreSkyMotion(t, geometry);
  EXPECT_NEAR(t.speed, 2.0, 1e-6);
  t.refined = 1;
  StoreSkyMotion(t, geometry);
  EXPECT_NEAR(t.speed, 4.0, 1e-6);
  // The track is still refined and holds a speed of 4, so this shows that a lacking geometry
  // clears old values.
  StoreSkyMotion(t, std::nullopt);
  EXPECT_EQ(t.speed, 0.0);
  EXPECT_EQ(t.positionAngle, 0.0);
}

// The tracks' Num after an ascending stable sort by the column.
std::vector<int> SortedNums(std::vector<TrackRecord> tracks, int column, bool plainPaSort) {
  for (std::size_t i = 0; i < tracks.size(); ++i) tracks[i].Num = static_cast<int>(i + 1);
  const TrackCompareOptions options{plainPaSort, Lookup()};
  // A stable sort makes ties visible: rows that compare equal keep their input order.
  std::stable_sort(tracks.begin(), tracks.end(), [&](const auto& a, const auto& b) {
    return CompareTrackRows(a, b, column, options) < 0;
  });
  std::vector<int> nums;
  for (const auto& t : tracks) nums.push_back(t.Num);
  return nums;
}

TEST(TrackListRowsTest, SortOrders) {
  auto pa = [](double value) {
    TrackRecord t;
    t.positionAngle = value;
    return t;
  };
  TrackRecord unmatched;
  // Column 8 compares the stored number and not the match, so this large distance is what puts the
  // track last there.
  unmatched.knownObjectDistance = 1e9;
  // By closeness to 0 the angles 90, 359 and 1 count as 90, 1 and 1: the tied second and third
  // keep their order and the first goes last. The two unmatched tracks tie in the same way and
  // stay as 1 before 4.
  struct Case {
    const char* name;
    std::vector<TrackRecord> tracks;
    int column;
    bool plainPaSort;
    std::vector<int> nums;
  } cases[] = {
      {"pa by closeness to 0", {pa(90), pa(359), pa(1)}, 2, false, {2, 3, 1}},
      {"pa plain", {pa(90), pa(359), pa(1)}, 2, true, {3, 1, 2}},
      {"obj number, unmatched last",
       {unmatched, Known(5, "9"), Known(5, "1"), unmatched},
       6,
       false,
       {3, 2, 1, 4}},
      {"obj name", {Known(5, "b"), Known(5, "a")}, 7, false, {2, 1}},
      {"obj dist, unmatched last", {unmatched, Known(5, "1", 3.0)}, 8, false, {2, 1}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SortedNums(c.tracks, c.column, c.plainPaSort), c.nums) << c.name;

  // A NaN gives 1 from either side, so it never counts as equal to a number.
  TrackRecord nan;
  nan.Quality = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(CompareTrackRows(nan, TrackRecord{}, 11, {}), 1);
  EXPECT_EQ(CompareTrackRows(TrackRecord{}, nan, 11, {}), 1);
  // Two unmatched tracks are equal before any lookup is needed, so the default options with their
  // empty lookup do.
  EXPECT_EQ(CompareTrackRows(unmatched, unmatched, 6, {}), 0);
}

TEST(TrackListRowsTest, ConfidenceColours) {
  // The field coloured tells whether a value comes back at all, apart from its background: class 0
  // has the first without the second. Backgrounds are written blue byte first.
  struct Case {
    int confidenceClass, column;
    bool highlight;
    std::optional<std::uint32_t> background;
    bool coloured;
  } cases[] = {
      {1, 12, true, 0xAAAFBF, true},      {2, 12, true, 0x728CF8, true},
      {3, 12, true, 0x73F7E2, true},      {4, 12, true, 0x7CF773, true},
      {0, 12, true, std::nullopt, true},  {4, 12, false, std::nullopt, false},
      {4, 11, true, std::nullopt, false},
  };
  for (const Case& c : cases) {
    const auto colours = ConfidenceCellColours(c.confidenceClass, c.column, c.highlight);
    ASSERT_EQ(colours.has_value(), c.coloured) << c.confidenceClass << "/" << c.column;
    if (!colours) continue;
    EXPECT_EQ(colours->text, 0u);
    EXPECT_EQ(colours->background, c.background) << c.confidenceClass;
  }
}

// Records that differ only in Num, marked and filtered must encode to the same bytes.
TEST(TrackListRowsTest, ReviewStateIsNotStored) {
  TrackRecord a = Known(5), b = a;
  b.Num = 3;
  b.marked = 1;
  b.filtered = 1;
  EXPECT_EQ(EncodeTrackRecord(a), EncodeTrackRecord(b));
}

TEST(TrackListRowsTest, SearchEndNoteSaysHowACutShortSearchEnded) {
  // The second case sets cancelled without cutShort and still expects an empty note, because
  // cutShort alone decides whether there is one.
  const struct {
    SearchEnd end;
    const char* note;
  } cases[] = {
      {{false, false, 100}, ""},
      {{false, true, 100}, ""},
      {{true, true, 37}, " (search cancelled at 37 % of the motions)"},
      {{true, false, 0}, " (search stopped at 0 % of the motions)"},
  };
  for (const auto& c : cases) EXPECT_EQ(SearchEndNote(c.end), c.note) << c.note;
}

}  // namespace
