// The main window's satellite windows: the ArtSat Match Configuration window.
#include "satellites/ui/settings_artsat_match_dlg.h"
#include "shell/ui/skyloom_wnd.h"
#include "shell/ui/tool_window_opener.h"

CSettingsArtSatMatchDlg* CSkyloomWnd::OpenArtSatMatchSettings(bool open) {
  return OpenToolWindow(
      artSatMatchSettings_, ToolWindowKind::kReplaceOrClose,
      [this] { return std::make_unique<CSettingsArtSatMatchDlg>(this); }, open);
}
