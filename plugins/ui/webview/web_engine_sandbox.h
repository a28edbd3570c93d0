#pragma once
// Chromium will not run as root with its sandbox on: asked to, it ends the whole process. A
// page is then refused, unless the user turned the sandbox off.

#include <string>

// Why no plug-in page can open in this process, or empty when one can.
std::string WebEngineStartRefusal();
