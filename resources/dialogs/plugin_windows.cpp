// The plug-in windows: the manager (867), the download window (871: 870 is the stacking
// window's) and a component's page window (863).
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& PluginManager() {
  static const DialogTemplate t{
      867,
      "Plugin Manager",
      720,
      400,
      DS_RESIZABLE,
      {
          {ControlKind::ListView, 1544, "", At(10, 10, 380, 380), CS_SINGLESEL},
          {ControlKind::RichEdit, 1377, "", At(400, 10, 310, 380), CS_READONLY | CS_MULTILINE},
      },
      869,
  };
  return t;
}

const DialogTemplate& PluginDownload() {
  static const DialogTemplate t{
      871,
      "Download Plugin",
      720,
      400,
      DS_RESIZABLE,
      {
          {ControlKind::ListView, 1544, "", At(10, 10, 400, 380), CS_SINGLESEL},
          {ControlKind::RichEdit, 1376, "", At(420, 10, 290, 380), CS_READONLY | CS_MULTILINE},
      },
      874,
  };
  return t;
}

const DialogTemplate& PluginWebview() {
  static const DialogTemplate t{
      863,
      "WEBVIEW PLUGIN",
      800,
      600,
      DS_RESIZABLE | DS_MINIMIZEBOX | DS_MAXIMIZEBOX,
      {
          {ControlKind::Static, 1970, "WEBVIEW CONTROL", At(0, 0, 800, 600)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
