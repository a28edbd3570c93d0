/*
 * Checks which identity a fast track hands to an observation record, running all four combinations
 * of a known object and a satellite text against a record whose fields are already filled.
 */
#include "review/fast_track_designations.h"

#include <gtest/gtest.h>

#include "foundation/orbit_record.h"

namespace {

TEST(FastTrackDesignationsTest, SatelliteBeforeKnownObjectAndNothingUnmatched) {
  OrbitRecord orbit;
  orbit.numberText = "(433)";
  orbit.name = "Eros";
  struct Case {
    bool known, satellite;
    bool matched;
    const char* permID;
    const char* provID;
  };
  const Case cases[] = {
      {false, false, false, "old", "old"},
      {true, false, true, "433", ""},
      {false, true, true, "25544", ""},
      {true, true, true, "25544", ""},
  };
  for (const Case& c : cases) {
    FastTrackRecord track;
    if (c.known) track.KnownMatch = &orbit;
    if (c.satellite) {
      track.SatName = "(25544)";
      track.SatDesignation = "1998-067A";
    }
    ObsRecord record{};
    // Both fields start with a marker text, so the unmatched case shows that they stay as they
    // were, and the matched ones show that provID is emptied while permID is replaced.
    SetFieldText(record.permID, "old");
    SetFieldText(record.provID, "old");
    EXPECT_EQ(review::GetMatchAdesDesignations(track, record), c.matched);
    EXPECT_EQ(FieldText(record.permID), c.permID) << c.known << c.satellite;
    EXPECT_EQ(FieldText(record.provID), c.provID) << c.known << c.satellite;
  }
}

}  // namespace
