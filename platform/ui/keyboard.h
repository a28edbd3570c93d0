#pragma once
// State of the modifier keys at the time of the event being handled.

namespace platform::ui {

bool IsControlKeyDown();
bool IsAltKeyDown();
bool IsShiftKeyDown();

}  // namespace platform::ui
