/*
 * Passes page-scheme requests untouched, blocks all others and hands each blocked address to the
 * callback, if one is set.
 */
#include "plugins/ui/webview/plugin_page_guard.h"

#include "plugins/ui/webview/plugin_page_scheme.h"

void PluginPageGuard::interceptRequest(QWebEngineUrlRequestInfo& info) {
  const QUrl url = info.requestUrl();
  if (url.scheme() == QLatin1String(kPluginPageScheme)) return;
  info.block(true);
  if (refused_) refused_(url.toString().toStdString());
}
