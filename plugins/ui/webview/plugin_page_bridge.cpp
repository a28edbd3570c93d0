/*
 * Passes each page message on with the view's current address, or an empty one without a view.
 */
#include "plugins/ui/webview/plugin_page_bridge.h"

#include <QWebEngineView>

#include "plugins/ui/webview/plugin_webview_dlg.h"

void PluginPageBridge::post(const QString& json) {
  window_.OnPageMessage(json.toStdString(),
                        window_.View() ? window_.View()->url().toString().toStdString() : "");
}
