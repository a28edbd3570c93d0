// Stacks along the two markers' motion in the viewer of the running program, on frames of a
// moving star taken 300 s apart.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "tracker/synthetic_fits_set.h"
#include "viewer/ui/viewer_session_fixture.h"

namespace {

constexpr int kSide = 64, kFrames = 5;
constexpr double kStepX = 6.0;  // pixels per frame
constexpr double kStartX = 10.0, kRow = 32.0;
constexpr int kStackFromMarkers = 33159;

std::vector<std::uint16_t> MoverFrames() {
  std::mt19937 random(5);
  std::normal_distribution<double> noise(0.0, 6.0);
  std::vector<std::uint16_t> pixels(std::size_t(kFrames) * kSide * kSide);
  for (int k = 0; k < kFrames; ++k)
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        const double mx = kStartX + kStepX * k;
        const double d2 = (x - mx) * (x - mx) + (y - kRow) * (y - kRow);
        const double fixed = (x - 50.0) * (x - 50.0) + (y - 50.0) * (y - 50.0);
        const double v =
            1000.0 + noise(random) + 3000.0 * std::exp(-d2 / 2.9) + 5000.0 * std::exp(-fixed / 2.9);
        pixels[(std::size_t(k) * kSide + y) * kSide + x] = static_cast<std::uint16_t>(v);
      }
  return pixels;
}

struct MoverSession : varnu::test::ViewerSession {
  MoverSession()
      : ViewerSession([](const std::string& folder) {
          return WriteFitsFrames(folder, MoverFrames(), {kFrames, kSide, 300.0});
        }) {}
  // A marker put on frame k at pixel (x, y), without centroid.
  void Mark(int marker, int frame, double x, double y) {
    Select(frame, 1);
    viewer->CenterOnPixel(x, y);
    viewer->SetMarker(marker, false, true);
  }
  static std::uint16_t Peak(const std::vector<std::uint16_t>& layer) {
    std::uint16_t best = 0;
    for (int y = 28; y <= 36; ++y)
      for (int x = 4; x <= 44; ++x) best = std::max(best, layer[std::size_t(y) * kSide + x]);
    return best;
  }
};

TEST(ImgViewerMotionStackUiTest, StackFromMarkersFollowsTheMover) {
  MoverSession s;
  ASSERT_NE(s.viewer, nullptr);
  s.Mark(0, 0, kStartX, kRow);
  s.Mark(1, kFrames - 1, kStartX + kStepX * (kFrames - 1), kRow);
  s.Select(0, -1);
  s.boxes.clear();
  s.Command(kStackFromMarkers);
  EXPECT_TRUE(s.boxes.boxes().empty());
  const CImgViewerDlg& v = *s.viewer;
  EXPECT_TRUE(v.layers.hasStacks);
  EXPECT_EQ(v.stackSource, 2);
  EXPECT_DOUBLE_EQ(v.layers.motion.xRateFirst, 300.0 / kStepX);
  EXPECT_EQ(v.layers.motion.yRateFirst, kNoMotionRate);
  EXPECT_EQ(v.firstIndex, 0);
  EXPECT_EQ(v.lastIndex, kFrames - 1);
  // Centred on the markers' midpoint.
  EXPECT_EQ(v.centreX, static_cast<int>(kStartX + kStepX * (kFrames - 1) / 2));
  EXPECT_EQ(v.centreY, static_cast<int>(kRow));
  // The mover adds up along the motion and is removed from the zero-motion median.
  const std::uint16_t tracked = MoverSession::Peak(v.layers.layers[1]);
  const std::uint16_t still = MoverSession::Peak(v.layers.layers[0]);
  EXPECT_GT(tracked, 2500) << tracked;
  EXPECT_GT(tracked, still + 1500) << tracked << " " << still;
}

TEST(ImgViewerMotionStackUiTest, MissingMarkersAndMarkersOnOneFrame) {
  MoverSession s;
  ASSERT_NE(s.viewer, nullptr);
  s.Select(0, -1);
  const struct {
    int setBefore;  // markers set before the command
    const char* text;
  } refusals[] = {{0, "Marker 1 is not set"}, {1, "Marker 2 is not set"}};
  for (const auto& r : refusals) {
    if (r.setBefore == 1) s.Mark(0, 0, kStartX, kRow);
    s.Select(0, -1);
    s.boxes.clear();
    s.Command(kStackFromMarkers);
    ASSERT_EQ(s.boxes.boxes().size(), 1u) << r.text;
    EXPECT_EQ(s.boxes.boxes()[0].text, r.text);
    EXPECT_EQ(s.boxes.boxes()[0].caption, "Error");
    EXPECT_NE(s.viewer->stackSource, 2) << r.text;
  }
  // Both on the first frame: no time between them, the plain stack of every frame.
  s.Mark(1, 0, kStartX + 20, kRow);
  s.Select(0, -1);
  s.boxes.clear();
  s.Command(kStackFromMarkers);
  EXPECT_TRUE(s.boxes.boxes().empty());
  EXPECT_EQ(s.viewer->layers.motion.xRateFirst, kNoMotionRate);
  EXPECT_EQ(s.viewer->layers.motion.yRateFirst, kNoMotionRate);
  // Away from the margin that the motion kernels leave empty, the two layers agree.
  const auto& layers = s.viewer->layers.layers;
  int differing = 0;
  for (int y = 12; y < kSide - 12; ++y)
    for (int x = 12; x < kSide - 12; ++x)
      differing += layers[1][std::size_t(y) * kSide + x] != layers[0][std::size_t(y) * kSide + x];
  EXPECT_EQ(differing, 0);
}

}  // namespace
