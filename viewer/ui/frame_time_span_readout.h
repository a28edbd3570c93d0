#pragma once
// ShowFrameTimeSpan: the viewer's frame-time read-out (control 1426) for its current range.

class CImgViewerDlg;

inline constexpr int kFrameTimeSpanReadout = 1426;

// Nothing when the viewer has no such read-out or the range holds no loaded frame.
void ShowFrameTimeSpan(CImgViewerDlg& viewer);
