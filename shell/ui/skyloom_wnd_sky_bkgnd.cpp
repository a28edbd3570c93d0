// The main window's Sky Background Computation window, opened from the image viewer.
#include "improc/ui/sky_bkgnd_dlg.h"
#include "shell/ui/skyloom_wnd.h"

CSkyBkgndDlg* CSkyloomWnd::OpenSkyBackground() {
  return OpenSkyBkgnd(skyBkgnd_, &main_, this);
}
