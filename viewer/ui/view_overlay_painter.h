#pragma once
// Draws the view overlays over the mapped image on the view's painter.

#include "viewer/view_overlays.h"

class QPainter;

// The buffer overlays, then the aperture rings and the known-object labels, on a painter whose
// device pixels are view pixels; called after the mapped image is drawn and before the
// magnifier, the selection box and the text panels. Nothing without a frame.
void DrawViewOverlays(QPainter& painter, const ViewOverlayInputs& inputs);
// Only the rings, on a picture of width x height (the view itself or an exported picture).
void DrawApertureRings(QPainter& painter, const ViewOverlayInputs& inputs, int width, int height);
void DrawKnownObjectLabels(QPainter& painter, const ViewOverlayInputs& inputs,
                           const std::vector<KnownObjectLabel>& labels);
