#pragma once
// Opens varnu_user_guide.pdf beside the executable with the desktop's viewer; without the file,
// a message box says where it was looked for.

#include <string>

std::string UserGuidePath();
void OpenUserGuide();
