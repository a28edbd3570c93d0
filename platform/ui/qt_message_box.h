#pragma once
// Answers message boxes with a real dialog on screen.

namespace platform::ui {

void InstallQtMessageBoxes();

}  // namespace platform::ui
