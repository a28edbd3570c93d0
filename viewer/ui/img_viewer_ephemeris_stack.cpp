// The viewer's stack along the followed object's ephemeris.
#include <cmath>
#include <optional>
#include <vector>

#include "imagemodel/image_ephemerides.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "viewer/ui/img_viewer_dlg.h"

bool CImgViewerDlg::StackOnEphemeris(bool quiet) {
  CImageManagerDlg* manager = ImageManager();
  if (!manager) return false;
  manager->StopAnimation();
  const std::optional<EphemerisMotion> motion = manager->GetEphemerisMotion(quiet);
  if (!motion) return false;
  std::vector<std::int32_t> mask(static_cast<std::size_t>(manager->list().GetItemCount()), 0);
  int first = -1, last = -1;
  manager->GetSelectedIndices(mask, first, last);
  std::vector<int> frames;
  for (std::size_t i = 0; i < mask.size(); ++i)
    if (mask[i] != 0) frames.push_back(static_cast<int>(i));
  const StackMotion rates{motion->motion1.rateX, motion->motion1.rateY, motion->motion2.rateX,
                          motion->motion2.rateY};
  if (!MakeMotionStack(frames, rates)) return false;
  CenterOnPixel(std::trunc(motion->x), std::trunc(motion->y));
  Redraw();
  return true;
}
