#include "viewer/poss_request.h"

#include <gtest/gtest.h>

namespace {

TEST(PossRequestTest, SourceCodesNameTheSurveys) {
  EXPECT_EQ(PossSurveyName(kPossDefaultSource), "poss2ukstu_red");
  EXPECT_EQ(PossSurveyName(103), "poss1_red");
  EXPECT_EQ(PossSurveyName(107), "phase2_gsc1");
  EXPECT_FALSE(PossSurveyName(99));
  EXPECT_FALSE(PossSurveyName(108));
}

TEST(PossRequestTest, PathAsksForAFifteenArcminuteGzipCutOut) {
  EXPECT_EQ(PossRequestPath("poss2ukstu_red", 150.25, -5.5),
            "/cgi-bin/dss_search?v=poss2ukstu_red&r=150.250000&d=-5.500000&e=J2000&h=15.0&w=15.0"
            "&f=fits&c=gz&fov=NONE&v3=");
}

}  // namespace
