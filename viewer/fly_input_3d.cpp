#include "viewer/fly_input_3d.h"

#include <algorithm>

namespace {

constexpr double kMinimumContrast = 0.25;
constexpr double kLinearSwitchPause = 0.2;
constexpr double kMouseLook = 0.001;

void Move(const FlyInput& in, double dt, FlyCamera3d& camera) {
  double s = dt * 4.0;
  if (in.rightButton) s *= 4.0;
  if (in.left) camera.strafe -= s / 2.0;
  if (in.right) camera.strafe += s / 2.0;
  if (in.forward) camera.forward += s / 2.0;
  if (in.back) camera.forward -= s / 2.0;
  if (in.down) camera.vertical -= s / 4.0;
  if (in.up) camera.vertical += s / 4.0;
}

void AdjustLevels(const FlyInput& in, double dt, FlyControls& c) {
  if (in.lessContrast) c.contrast -= 8.0 * dt;
  if (in.moreContrast) c.contrast += 8.0 * dt;
  if (in.linearSwitch &&
      (c.lastLinearSwitch < 0.0 || c.clock - c.lastLinearSwitch >= kLinearSwitchPause)) {
    c.linearHeight = !c.linearHeight;
    c.lastLinearSwitch = c.clock;
  }
  c.contrast = std::max(c.contrast, kMinimumContrast);
}

void Look(const FlyInput& in, FlyControls& c, FlyCamera3d& camera) {
  if (in.mouseX == c.lastMouseX && in.mouseY == c.lastMouseY) return;
  camera.yaw += in.mouseX * kMouseLook;
  camera.pitch = std::clamp(camera.pitch + in.mouseY * kMouseLook, -kPitchLimit, kPitchLimit);
  c.lastMouseX = in.mouseX;
  c.lastMouseY = in.mouseY;
}

}  // namespace

FlyPollResult PollFlyInput(const FlyInput& in, double dt, FlyControls& c, FlyCamera3d& camera) {
  FlyPollResult result;
  if (!(dt > 1e-7 && dt <= 0.5)) return result;
  result.polled = true;
  c.clock += dt;
  result.toggleInputMode = c.leftButtonWasDown && !in.leftButton;
  c.leftButtonWasDown = in.leftButton;
  result.close = in.escape;
  Move(in, dt, camera);
  AdjustLevels(in, dt, c);
  Look(in, c, camera);
  camera.Update();
  return result;
}
