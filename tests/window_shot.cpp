#include "tests/window_shot.h"

#include <QPixmap>
#include <QString>
#include <QWidget>
#include <filesystem>
#include <string>

#include "tests/test_paths.h"

namespace varnu::test {

bool SaveWindowShot(QWidget& widget, std::string_view name) {
  const std::filesystem::path folder = std::filesystem::path(BinDir()) / "screenshots";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const QPixmap shot = widget.grab();
  if (shot.isNull()) return false;
  const std::filesystem::path file = folder / (std::string(name) + ".png");
  return shot.save(QString::fromStdString(file.string()));
}

}  // namespace varnu::test
