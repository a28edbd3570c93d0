#pragma once
// Opens varnu_user_guide.pdf beside the executable with the desktop's viewer.

void OpenUserGuide();
