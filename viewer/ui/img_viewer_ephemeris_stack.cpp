// The viewer's stack along the followed object's ephemeris.
#include <cmath>
#include <optional>

#include "imagemodel/image_ephemerides.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "viewer/ui/img_viewer_dlg.h"

bool CImgViewerDlg::StackOnEphemeris(bool quiet) {
  CImageManagerDlg* manager = ImageManager();
  if (!manager) return false;
  manager->StopAnimation();
  const std::optional<EphemerisMotion> motion = manager->GetEphemerisMotion(quiet);
  if (!motion) return false;
  const StackMotion rates{motion->motion1.rateX, motion->motion1.rateY, motion->motion2.rateX,
                          motion->motion2.rateY};
  if (!MakeMotionStack(rates, false, false)) return false;
  CenterOnPixel(std::trunc(motion->x), std::trunc(motion->y));
  return true;
}
