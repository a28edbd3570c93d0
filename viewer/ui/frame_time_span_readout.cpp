#include "viewer/ui/frame_time_span_readout.h"

#include "imagemodel/img_frame.h"
#include "viewer/frame_time_span.h"
#include "viewer/ui/img_viewer_dlg.h"

void ShowFrameTimeSpan(CImgViewerDlg& viewer) {
  if (!viewer.GetDlgItem(kFrameTimeSpanReadout)) return;
  const ImgFrame* first = viewer.FrameAt(viewer.firstIndex);
  const ImgFrame* last = viewer.FrameAt(viewer.lastIndex);
  if (!first || !last) return;
  viewer.SetDlgItemText(kFrameTimeSpanReadout,
                        FrameTimeSpanText(first->obsTime(), last->obsTime(), first->exposure()));
}
