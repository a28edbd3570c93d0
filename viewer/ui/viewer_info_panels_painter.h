#pragma once
// Drawing of the viewer's information boxes with QPainter: white text on black boxes with a
// white border, compass and Sun-vector lines, the magnifier's raised edge.

#include "viewer/viewer_info_panels.h"

class QFont;
class QPainter;

// Text sizes in font, "\r\n" separating the lines.
PanelTextMeasure PanelMeasureFor(const QFont& font);

// What a layout holds, in the painter's current font.
void PaintPanelDrawing(QPainter& painter, const PanelDrawing& drawing);

// The view control's call at the end of every redraw: lays the boxes out in the painter's
// current font and draws them.
void DrawViewerInfoPanels(QPainter& painter, ViewerInfoPanels& panels, int width, int height,
                          int blinkFrameCount, int blinkFrameIndex, const OverlaySettings& overlay,
                          const PanelContext& context);
