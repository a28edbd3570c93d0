#include "viewer/fly_input_3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

TEST(FlyInput3dTest, AStepOutsideTheRangeSkipsThePollAndTheCameraUpdate) {
  struct Case {
    double dt;
    bool fast;
    double travelled;  // along +z: yaw 0, W held
  };
  const Case cases[] = {{0.1, false, 0.2}, {0.1, true, 0.8},  {0.5, false, 1.0},
                        {0.6, false, 0.0}, {3.0, false, 0.0}, {0.0, false, 0.0}};
  for (const Case& c : cases) {
    FlyCamera3d camera;
    camera.Reset(400, 300);
    const Matrix4f before = camera.view;
    FlyControls controls;
    FlyInput in;
    in.forward = true;
    in.rightButton = c.fast;
    in.lessContrast = true;
    const FlyPollResult r = PollFlyInput(in, c.dt, controls, camera);
    EXPECT_EQ(r.polled, c.travelled > 0) << c.dt;
    EXPECT_NEAR(camera.eye.z, -6.0 + c.travelled, 1e-9) << c.dt;
    EXPECT_EQ(camera.view == before, !r.polled) << c.dt;
    EXPECT_EQ(controls.contrast == 3.0, !r.polled) << c.dt;
  }
}

TEST(FlyInput3dTest, KeysAndButtonsDriveLevelsSwitchAndInputMode) {
  FlyCamera3d camera;
  FlyControls controls;
  FlyInput in;
  in.lessContrast = true;
  PollFlyInput(in, 0.5, controls, camera);
  EXPECT_EQ(controls.contrast, 0.25);  // 3 - 4, raised to the floor
  in = {};
  in.moreContrast = true;
  PollFlyInput(in, 0.25, controls, camera);
  EXPECT_DOUBLE_EQ(controls.contrast, 2.25);

  // T held over polls 0.1 s apart switches at 0 s, 0.2 s and 0.4 s.
  in = {};
  in.linearSwitch = true;
  int switches = 0;
  for (int i = 0; i < 5; ++i) {
    const bool was = controls.linearHeight;
    PollFlyInput(in, 0.1, controls, camera);
    switches += controls.linearHeight != was;
  }
  EXPECT_EQ(switches, 3);

  in = {};
  in.leftButton = true;
  EXPECT_FALSE(PollFlyInput(in, 0.1, controls, camera).toggleInputMode);
  in.leftButton = false;
  EXPECT_TRUE(PollFlyInput(in, 0.1, controls, camera).toggleInputMode);
  EXPECT_FALSE(PollFlyInput(in, 0.1, controls, camera).toggleInputMode);
  in.escape = true;
  EXPECT_TRUE(PollFlyInput(in, 0.1, controls, camera).close);
}

TEST(FlyInput3dTest, MouseTurnsTheCameraAndPitchStopsShortOfVertical) {
  FlyCamera3d camera;
  FlyControls controls;
  FlyInput in;
  in.mouseX = 100;
  in.mouseY = -200;
  PollFlyInput(in, 0.1, controls, camera);
  EXPECT_NEAR(camera.yaw, 0.1, 1e-12);
  EXPECT_NEAR(camera.pitch, 0.52359879 - 0.2, 1e-12);
  in.mouseY = 5000;
  PollFlyInput(in, 0.1, controls, camera);
  EXPECT_DOUBLE_EQ(camera.pitch, kPitchLimit);
  EXPECT_NEAR(camera.yaw, 0.2, 1e-12);  // x moved by 100 again
  // Strafing right moves along the turned right vector.
  in = {};
  in.right = true;
  const Vec3d eye = camera.eye;
  PollFlyInput(in, 0.25, controls, camera);
  EXPECT_NEAR(camera.eye.x - eye.x, 0.5 * std::cos(0.2), 1e-9);
  EXPECT_NEAR(camera.eye.z - eye.z, -0.5 * std::sin(0.2), 1e-9);
}

TEST(FlyCamera3dTest, LeftHandedViewPutsTheTargetAtTheCentreAndRightOnTheRight) {
  FlyCamera3d camera;
  camera.Reset(400, 300);
  const Matrix4f viewProjection = [&] {
    Matrix4f m{};
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c)
        for (int k = 0; k < 4; ++k)
          m[r * 4 + c] += camera.view[r * 4 + k] * camera.projection[k * 4 + c];
    return m;
  }();
  // The set-up looks from (4, 5, -6) through the origin.
  const Vec3d origin = TransformPoint(viewProjection, {0, 0, 0});
  EXPECT_NEAR(origin.x, 0.0, 1e-6);
  EXPECT_NEAR(origin.y, 0.0, 1e-6);
  EXPECT_GT(origin.z, 0.0);
  EXPECT_LT(origin.z, 1.0);
  // Looking along +z with y up, +x is to the right and +y up; depth runs 0 (near) to 1 (far).
  const Matrix4f view = LookToLH({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
  const Matrix4f projection = PerspectiveFovLH(std::numbers::pi / 4, 1.0, 0.01, 100.0);
  const Vec3d right = TransformPoint(view, {1, 0, 5});
  EXPECT_GT(right.x, 0.0);
  EXPECT_NEAR(TransformPoint(projection, {0, 0, 0.01}).z, 0.0, 1e-6);
  EXPECT_NEAR(TransformPoint(projection, {0, 0, 100}).z, 1.0, 1e-6);
  // The edge of the field of view: 22.5 degrees above the axis is the top of the picture.
  EXPECT_NEAR(TransformPoint(projection, {0, std::tan(std::numbers::pi / 8) * 10, 10}).y, 1.0,
              1e-5);
}

}  // namespace
