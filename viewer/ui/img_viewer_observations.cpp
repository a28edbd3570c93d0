// The viewer's side of the Observations -- Single Target window: measurements made on the
// frames shown go there.
#include "reports/ui/observations_dlg.h"
#include "shell/ui/main_window_of.h"
#include "shell/ui/skyloom_wnd.h"
#include "viewer/ui/img_viewer_dlg.h"

bool CImgViewerDlg::AddObservationToWindow(ObservationMeasurement m,
                                           std::span<const CatalogStar* const> compStars,
                                           ObsRecord* out) {
  const ImgFrame* first = FrameAt(firstIndex);
  const ImgFrame* last = FrameAt(lastIndex);
  CSkyloomWnd* window = SkyloomWndOf(mainDlg);
  if (!first || !last || !window) return false;
  CObservationsDlg* observations = window->OpenObservations(out == nullptr);
  if (!observations) return false;
  m.firstIndex = firstIndex;
  m.lastIndex = lastIndex;
  m.motion = {layers.motion.xRateFirst, layers.motion.yRateFirst, layers.motion.xRateLast,
              layers.motion.yRateLast};
  return observations->AddObservation(*first, *last, compStars, m, out);
}
