#include "astrometry/ui/plate_solve_password_prompt.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/wnd.h"

std::optional<std::string> AskPlateSolvePassword(platform::ui::CWnd* parent,
                                                 std::string_view userName) {
  QDialog dialog(parent ? parent->GetWidget() : nullptr);
  dialog.setWindowTitle("Plate Solve Service");
  auto* layout = new QVBoxLayout(&dialog);
  const std::string question =
      "Password for the plate-solve service user '" + std::string(userName) + "':";
  layout->addWidget(new QLabel(QString::fromStdString(question), &dialog));
  auto* edit = new QLineEdit(&dialog);
  edit->setEchoMode(QLineEdit::Password);
  layout->addWidget(edit);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
  ok->setEnabled(false);  // an empty password is none
  QObject::connect(edit, &QLineEdit::textChanged,
                   [ok](const QString& text) { ok->setEnabled(!text.isEmpty()); });
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  if (dialog.exec() != QDialog::Accepted || edit->text().isEmpty()) return std::nullopt;
  return edit->text().toStdString();
}
