// "View PSF...": the object at the view centre measured for the Object Profile window.
#include "astrometry/aperture_measurement.h"
#include "astrometry/star_width.h"
#include "shell/main_dialog_measurement.h"
#include "shell/skyloom_dlg.h"
#include "shell/ui/main_window_of.h"
#include "shell/ui/skyloom_wnd.h"
#include "viewer/ui/img_viewer_dlg.h"
#include "viewer/ui/object_profile_dlg.h"

void CImgViewerDlg::ShowPsfAtCenter(bool open) {
  CSkyloomWnd* window = SkyloomWndOf(mainDlg);
  if (!window) return;
  if (open) window->OpenObjectProfile();
  CObjectProfileDlg* profile = window->ObjectProfile();
  if (!profile) return;
  const PixelFrame shown{ShownPixelsNow(), frameWidth, frameHeight};
  const FramePixel centre = Transform().DisplayToImage(FramePixel{centreX, centreY});
  if (shown.Empty() || !shown.Contains(centre.x, centre.y)) return;
  const ViewPoint at = MarkerPosition(shown, centre.x, centre.y, true);
  const ApertureSettings aperture = shell::Aperture(*mainDlg);
  const double gain = mainDlg->observatory.timing.cameraGain;
  const ApertureResult measured =
      aperture.members[0].shape == kCircularAperture
          ? MeasureApertureCircular(shown, aperture, mainDlg->skyBackgroundSettings, at.x, at.y, 0,
                                    gain)
          : MeasureApertureElliptical(shown, aperture, mainDlg->skyBackgroundSettings, at.x, at.y,
                                      0, gain);
  const StarWidth width = FitStarWidth(shown, measured.skyMedian,
                                       static_cast<std::int32_t>(measured.peakValue), at.x, at.y);
  profile->SetProfile(shown.pixels, at.x, at.y, frameWidth, frameHeight, width.sigma, measured);
  profile->RefreshPlot();
}
