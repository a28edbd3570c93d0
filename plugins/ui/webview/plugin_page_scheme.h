#pragma once
// The URL scheme plug-in pages are served through: varnu-plugin://plugin/<path below the
// plug-in's folder>, and varnu-plugin://theme/varnu-theme.css for the program's page theme.
// Nothing else reaches a page: no file URL, no network.

#include <QUrl>
#include <QWebEngineUrlSchemeHandler>
#include <string>

inline constexpr char kPluginPageScheme[] = "varnu-plugin";

// Makes the scheme known to the web engine; must run before the engine starts (before the
// QApplication, or at least before the first page). Calling it again does nothing.
void RegisterPluginPageScheme();

// The canonical form of path when it lies below folder (links resolved), else empty.
std::string CanonicalBelow(const std::string& path, const std::string& folder);
// The address of a file below root; empty when the file is not below it.
QUrl PluginPageUrl(const std::string& root, const std::string& file);
// The web storage name of a plug-in's pages (local storage, cookies, cache): one per plug-in
// folder, so that one plug-in's page never reads another's.
std::string PluginPageStorageName(const std::string& pluginFolder);
// The theme's address.
QUrl PluginThemeUrl();
// The existing file below root that a page address names; empty for anything else.
std::string PluginPageFile(const QUrl& url, const std::string& root);

// Answers the scheme's requests: files below root, and the theme file; refuses the rest.
class PluginPageSchemeHandler : public QWebEngineUrlSchemeHandler {
 public:
  PluginPageSchemeHandler(std::string root, std::string themeFile, QObject* parent)
      : QWebEngineUrlSchemeHandler(parent),
        root_(std::move(root)),
        themeFile_(std::move(themeFile)) {}
  void requestStarted(QWebEngineUrlRequestJob* job) override;

 private:
  std::string root_;
  std::string themeFile_;
};
