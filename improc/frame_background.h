#pragma once
// The sky background of one frame, measured once and kept in the frame.

class ImgFrame;

// The frame's cached background when it is not 0; otherwise the median of random pixel samples
// (EstimateBackgroundMedian), stored as the cache and as the frame's background level.
double GetBackgroundLevel(ImgFrame& frame);
