#pragma once
// The request interceptor of a plug-in page's profile: only the page scheme passes; every other
// request (file, http, https, WebSocket, any scheme) is blocked and reported.

#include <QWebEngineUrlRequestInterceptor>
#include <functional>
#include <string>

class PluginPageGuard : public QWebEngineUrlRequestInterceptor {
 public:
  using Refused = std::function<void(const std::string& url)>;
  PluginPageGuard(Refused refused, QObject* parent)
      : QWebEngineUrlRequestInterceptor(parent), refused_(std::move(refused)) {}
  void interceptRequest(QWebEngineUrlRequestInfo& info) override;

 private:
  Refused refused_;
};
