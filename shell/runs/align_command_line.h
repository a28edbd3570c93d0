#pragma once
// Command-line mode 9: align the images of a folder into an output folder.

#include <optional>
#include <string>

class CSkyloomDlg;

// "program 9 cpu threads interpolation method distortion [reference] images output": fills the
// main dialog's alignment request and starts adding the image folder; the message when it could
// not.
std::optional<std::string> HandleCmdLine_Align(CSkyloomDlg& main);
