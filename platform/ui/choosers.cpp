#include "platform/ui/choosers.h"

#include <QFileDialog>
#include <QStringList>

namespace platform::ui {
namespace {

ChooserHandler& Handler() {
  static ChooserHandler h;
  return h;
}

// "Name (*.a)|*.a|All (*.*)|*.*||" becomes "Name (*.a);;All (*.*)".
QString QtFilter(const std::string& filter) {
  QStringList parts = QString::fromStdString(filter).split('|');
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].isEmpty()) break;
    out << parts[i];
  }
  return out.join(";;");
}

std::optional<std::string> ShowDialog(const ChooserRequest& r) {
  QString title = QString::fromStdString(r.title);
  QString initial = QString::fromStdString(r.initial);
  QString chosen;
  switch (r.kind) {
    case ChooserRequest::Kind::OpenFile:
      chosen = QFileDialog::getOpenFileName(nullptr, title, initial, QtFilter(r.filter));
      break;
    case ChooserRequest::Kind::SaveFile:
      chosen = QFileDialog::getSaveFileName(nullptr, title, initial, QtFilter(r.filter));
      break;
    case ChooserRequest::Kind::Folder:
      chosen = QFileDialog::getExistingDirectory(nullptr, title, initial);
      break;
  }
  if (chosen.isEmpty()) return std::nullopt;
  return chosen.toStdString();
}

}  // namespace

ChooserHandler SetChooserHandler(ChooserHandler handler) {
  ChooserHandler old = std::move(Handler());
  Handler() = std::move(handler);
  return old;
}

std::optional<std::string> Choose(const ChooserRequest& request) {
  return Handler() ? Handler()(request) : ShowDialog(request);
}

}  // namespace platform::ui
