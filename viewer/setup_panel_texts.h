#pragma once
// The plate lines of the viewer's observer box: pixel scale, camera field and orientation of
// the first frame's plate solution, "-----" without one.

#include "viewer/viewer_coordinates.h"

class ImgFrame;
class ViewerInfoPanels;

void FillSetupPlateTexts(ViewerInfoPanels& panels, const ImgFrame* firstFrame,
                         const DisplayOrientation& display);
