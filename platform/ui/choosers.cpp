#include "platform/ui/choosers.h"

#include <QAbstractItemView>
#include <QFileDialog>
#include <QStringList>
#include <algorithm>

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

// One line per chosen folder.
QString ChooseSeveralFolders(const QString& title, const QString& initial) {
  QFileDialog dialog(nullptr, title, initial);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  for (QAbstractItemView* view : dialog.findChildren<QAbstractItemView*>())
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles().join('\n');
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
    case ChooserRequest::Kind::Folders:
      chosen = ChooseSeveralFolders(title, initial);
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

std::optional<std::vector<std::string>> ChooseFolders(ChooserRequest request) {
  request.kind = ChooserRequest::Kind::Folders;
  const std::optional<std::string> answer = Choose(request);
  if (!answer) return std::nullopt;
  std::vector<std::string> folders;
  std::size_t at = 0;
  while (at <= answer->size()) {
    const std::size_t end = std::min(answer->find('\n', at), answer->size());
    if (end > at) folders.push_back(answer->substr(at, end - at));
    at = end + 1;
  }
  return folders;
}

}  // namespace platform::ui
