/*
 * Turns files into page addresses and back, and answers the web engine's requests for them. Both
 * directions go through CanonicalBelow, which resolves links and dots before it compares folders,
 * so a path is judged by where it really leads. Failure travels as an empty string or empty URL,
 * which the request handler turns into a failed job.
 */
#include "plugins/ui/webview/plugin_page_scheme.h"

#include <QFile>
#include <QMimeDatabase>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr char kPageHost[] = "plugin";
constexpr char kThemeHost[] = "theme";
constexpr char kThemePath[] = "/varnu-theme.css";

// QUrl gives port -1 when the address names none, so any explicit port is refused, as is a user
// name.
bool IsPageScheme(const QUrl& url) {
  return url.scheme() == QLatin1String(kPluginPageScheme) && url.port() == -1 &&
         url.userInfo().isEmpty();
}

}  // namespace

std::string CanonicalBelow(const std::string& path, const std::string& folder) {
  std::error_code ec;
  const fs::path p = fs::weakly_canonical(path, ec);
  if (ec) return {};
  const fs::path f = fs::weakly_canonical(folder, ec);
  if (ec || f.empty()) return {};
  // Compares whole path elements, not text. Below /p/plug, /p/plug/page/a gives "page/a";
  // /p/plug2/x gives "../plug2/x" and is refused, as is the folder itself, which gives ".".
  const fs::path rel = p.lexically_relative(f);
  if (rel.empty() || *rel.begin() == ".." || rel == ".") return {};
  return p.string();
}

void RegisterPluginPageScheme() {
  if (!QWebEngineUrlScheme::schemeByName(kPluginPageScheme).name().isEmpty()) return;
  QWebEngineUrlScheme scheme(kPluginPageScheme);
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
  scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
  QWebEngineUrlScheme::registerScheme(scheme);
}

QUrl PluginPageUrl(const std::string& root, const std::string& file) {
  const std::string canonical = CanonicalBelow(file, root);
  if (canonical.empty()) return {};
  std::error_code ec;
  const fs::path rel = fs::path(canonical).lexically_relative(fs::weakly_canonical(root, ec));
  QUrl url;
  url.setScheme(QString::fromLatin1(kPluginPageScheme));
  url.setHost(QString::fromLatin1(kPageHost));
  // DecodedMode takes the name literally, so a '#' in it is encoded as %23 instead of starting a
  // fragment.
  url.setPath(QString::fromStdString("/" + rel.generic_string()), QUrl::DecodedMode);
  return url;
}

std::string PluginPageStorageName(const std::string& pluginFolder) {
  std::error_code ec;
  const fs::path folder = fs::weakly_canonical(pluginFolder, ec);
  const std::string path = ec ? pluginFolder : folder.string();
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  // The hash covers the whole path, so /a/demo and /b/demo get different names although their
  // readable part is the same.
  for (const unsigned char c : path) hash = (hash ^ c) * 1099511628211ull;
  std::string name = "varnu-";
  for (const char c : folder.filename().string())
    name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  char digest[17];
  std::snprintf(digest, sizeof digest, "%016llx", static_cast<unsigned long long>(hash));
  return name + "-" + digest;
}

QUrl PluginThemeUrl() {
  return QUrl(QString::fromLatin1(kPluginPageScheme) + "://" + kThemeHost + kThemePath);
}

std::string PluginPageFile(const QUrl& url, const std::string& root) {
  if (!IsPageScheme(url) || url.host() != QLatin1String(kPageHost)) return {};
  // Decoded before the check, so "%2e%2e" is already ".." when CanonicalBelow sees it.
  const std::string rel = url.path(QUrl::FullyDecoded).toStdString();
  if (rel.empty() || rel.front() != '/') return {};
  // The leading slash must go: joining an absolute path to root would replace root altogether.
  const std::string file = CanonicalBelow((fs::path(root) / rel.substr(1)).string(), root);
  std::error_code ec;
  return !file.empty() && fs::is_regular_file(file, ec) ? file : std::string();
}

void PluginPageSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
  if (job->requestMethod() != "GET") return job->fail(QWebEngineUrlRequestJob::RequestDenied);
  const QUrl url = job->requestUrl();
  std::string file;
  if (IsPageScheme(url) && url.host() == QLatin1String(kThemeHost) &&
      url.path() == QLatin1String(kThemePath))
    file = themeFile_;
  else
    file = PluginPageFile(url, root_);
  // Needed for the theme file, whose existence nothing has checked yet.
  std::error_code ec;
  if (file.empty() || !fs::is_regular_file(file, ec))
    return job->fail(QWebEngineUrlRequestJob::UrlNotFound);
  // The job owns the device, which keeps it open while the reply is being read.
  auto* device = new QFile(QString::fromStdString(file), job);
  if (!device->open(QIODevice::ReadOnly)) return job->fail(QWebEngineUrlRequestJob::UrlNotFound);
  const QMimeDatabase mimes;
  job->reply(
      mimes.mimeTypeForFile(device->fileName(), QMimeDatabase::MatchExtension).name().toUtf8(),
      device);
}
