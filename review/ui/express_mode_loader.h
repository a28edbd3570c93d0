#pragma once
// Express mode's loader: every image file of a folder into the image manager.

#include <string>

#include "platform/messages.h"

class CSkyloomDlg;

// Resets the run, empties the image list and adds the folder's image files in name order; the
// add's completion sends 32850 with code to notifyWindow. False when the folder cannot be
// listed or an add is running.
bool ExpressMode(platform::WindowHandle notifyWindow, int code, const std::string& folder,
                 CSkyloomDlg* main, bool logCount, bool wait);
