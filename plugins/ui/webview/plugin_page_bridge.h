#pragma once
// The object the page reaches through QWebChannel: post carries a page message to the window,
// emitted carries host messages to the page.

#include <QObject>
#include <QString>

class CPluginWebviewDlg;

class PluginPageBridge : public QObject {
  Q_OBJECT
 public:
  explicit PluginPageBridge(CPluginWebviewDlg& window) : window_(window) {}
  Q_INVOKABLE void post(const QString& json);
  void Emit(const QString& json) { Q_EMIT emitted(json); }

 Q_SIGNALS:
  void emitted(const QString& json);

 private:
  CPluginWebviewDlg& window_;
};
