/*
 * Runs a dialog that keeps file paths and numbers in settings_ and acts on them through two main
 * buttons. Opening it loads the stored values into the edit fields; each button copies its own
 * fields back into settings_ and saves them before its real work. Load then parses the log, asks
 * links_.reference for stars and a plate solution, compares the two and writes the result files.
 */
#include "legacy/ui/stat_collector_dlg.h"

#include <cstdlib>

#include "foundation/paths.h"
#include "foundation/ui/file_choosers.h"
#include "imagemodel/wcs_solution.h"
#include "platform/message_box.h"

using namespace platform::ui;

namespace {

constexpr int kTemplate = 433;
constexpr int kCoordinates = 1324, kBrowseCoordinates = 1133, kPadX = 1180, kPadY = 1181;
constexpr int kWidth = 1182, kHeight = 1271, kLog = 1480, kBrowseLog = 1134;
constexpr int kStart = 1002, kLoad = 1479, kOk = 1041;

}  // namespace

CStatCollectorDlg::CStatCollectorDlg(CWnd* parent, Links links)
    : CMyDialog(kPlacementVersion, kTemplate, parent), links_(std::move(links)) {
  AddCommandHandler(kBrowseCoordinates, [this] {
    BrowseForFileIntoEdit(GetDlgItem(kCoordinates),
                          "Text Files (*.txt)|*.txt|All Files (*.*)|*.*||");
  });
  AddCommandHandler(kBrowseLog, [this] {
    BrowseForFileIntoEdit(GetDlgItem(kLog), "Log Files (*.log)|*.log|All Files (*.*)|*.*||");
  });
  AddCommandHandler(kStart, [this] { Start(); });
  AddCommandHandler(kLoad, [this] { Load(); });
  AddCommandHandler(kOk, [this] { OnOK(); });
}

bool CStatCollectorDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  LoadStatCollectorSettings(DataFolder(), settings_);
  SetDlgItemText(kCoordinates, settings_.coordinateFile);
  SetDlgItemText(kPadX, std::to_string(settings_.padX));
  SetDlgItemText(kPadY, std::to_string(settings_.padY));
  SetDlgItemText(kWidth, std::to_string(settings_.width));
  SetDlgItemText(kHeight, std::to_string(settings_.height));
  SetDlgItemText(kLog, settings_.logFile);
  return true;
}

void CStatCollectorDlg::Start() {
  settings_.coordinateFile = GetDlgItemText(kCoordinates);
  if (settings_.coordinateFile.empty()) return;
  // atoi takes the leading digits and gives 0 for text without a number, so 12px is stored as 12
  // and an empty field as 0.
  settings_.padX = std::atoi(GetDlgItemText(kPadX).c_str());
  settings_.padY = std::atoi(GetDlgItemText(kPadY).c_str());
  settings_.width = std::atoi(GetDlgItemText(kWidth).c_str());
  settings_.height = std::atoi(GetDlgItemText(kHeight).c_str());
  // Saved before the coordinate file is opened, so the entries are kept even when that file can't
  // be read.
  SaveStatCollectorPositions(DataFolder(), settings_);
  std::string text;
  if (!ReadUtf8TextFile(settings_.coordinateFile, text)) return;
  // The other program's windows are never found on this system.
  platform::MessageBox(GetSafeHwnd(), "Main window not found", "Error", platform::MB_OK);
}

void CStatCollectorDlg::Load() {
  settings_.logFile = GetDlgItemText(kLog);
  if (settings_.logFile.empty()) return;
  SaveStatCollectorLog(DataFolder(), settings_);
  std::string text;
  ReadUtf8TextFile(settings_.logFile, text);
  std::vector<AstrometricaMeasurement> entries = ReadAstrometricaLog(text);
  std::vector<CatalogStar> stars;
  WCSSolution wcs;
  int width = 0, height = 0;
  // An unset link is treated like one that returns a message. Only an empty optional means that
  // stars, wcs, width and height may be used.
  const auto missing = links_.reference ? links_.reference(stars, wcs, width, height)
                                        : std::optional<std::string>("ImgViewer must be open");
  if (missing) {
    platform::MessageBox(GetSafeHwnd(), *missing, "Error", platform::MB_OK);
  } else {
    // The comparison has to come before the writing below, which takes the same entries. When the
    // reference is missing, the files are still written, from the entries as parsed.
    CompareWithCatalog(entries, stars, BuildStarGrid(stars, wcs, width, height), links_.measure);
  }
  // The program's own folder is not writable: the files go to the data folder.
  if (!WriteComparisonFiles(DataFolder(), entries))
    platform::MessageBox(GetSafeHwnd(), "Unable to write the comparison files", "Error",
                         platform::MB_OK);
}
