#pragma once
// One poll of the 3D viewer's keyboard and mouse in input mode: movement, contrast, the
// linear-height switch, mouse look and the requests to leave input mode or close.

#include "viewer/fly_camera_3d.h"

// What the keyboard and mouse hold at the poll; mouseX and mouseY are the relative motion
// since the previous poll.
struct FlyInput {
  bool left = false, right = false, forward = false, back = false;  // A, D, W, S
  bool down = false, up = false;                                    // Shift, Space
  bool lessContrast = false, moreContrast = false;                  // Q, E
  bool linearSwitch = false;                                        // T
  bool escape = false;
  bool leftButton = false, rightButton = false;
  int mouseX = 0, mouseY = 0;
};

// The viewer's state the poll changes besides the camera.
struct FlyControls {
  double contrast = 3.0;
  bool linearHeight = false;
  bool leftButtonWasDown = false;
  int lastMouseX = 0, lastMouseY = 0;
  double clock = 0.0;              // seconds of polled time
  double lastLinearSwitch = -1.0;  // clock of the last T toggle
};

struct FlyPollResult {
  bool polled = false;
  bool toggleInputMode = false;
  bool close = false;
};

// Polls only for 1e-7 < dt <= 0.5 seconds; a longer step (the window was blocked) is skipped
// together with the camera update.
FlyPollResult PollFlyInput(const FlyInput& input, double dt, FlyControls& controls,
                           FlyCamera3d& camera);
