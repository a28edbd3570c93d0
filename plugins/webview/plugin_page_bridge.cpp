/*
 * Passes a page's message to its window with the view's current address, empty without a view.
 */
#include "plugins/webview/plugin_page_bridge.h"

#include <QWebEngineView>

#include "plugins/webview/plugin_webview_dlg.h"

void PluginPageBridge::post(const QString& json) {
  window_.OnPageMessage(json.toStdString(),
                        window_.View() ? window_.View()->url().toString().toStdString() : "");
}
