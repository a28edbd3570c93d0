#pragma once
// Whether the program's windows can be seen at all.

// True on Qt's offscreen and minimal platforms: nobody can answer a window there.
bool WithoutDisplay();
