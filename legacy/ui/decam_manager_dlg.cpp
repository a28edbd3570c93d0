/*
 * Lets the user edit the DECam settings and starts the long image operations on a worker thread.
 * Button handlers registered in the constructor lead to StartOperation, which checks the boxes,
 * saves the settings, refuses to start while another operation runs, and then hands the worker its
 * own copy of the settings. The atomic busy_ flag is how the worker tells the window that it has
 * finished. The median calculation bypasses this path and runs directly in its handler.
 */
#include "legacy/ui/decam_manager_dlg.h"

#include <cstdio>
#include <cstdlib>

#include "foundation/paths.h"
#include "foundation/ui/file_choosers.h"
#include "legacy/decam_registration.h"
#include "legacy/decam_splitter.h"
#include "platform/message_box.h"

using namespace platform::ui;

namespace {

constexpr int kTemplate = 246;
constexpr int kPath = 1180, kBrowse = 1133, kProcessAll = 1204, kMontage = 1356, kInstCal = 1867;
constexpr int kBin = 1299, kCrop = 1300, kCrpix1 = 1301, kCrpix2 = 1302;
constexpr int kExtract = 1002, kComposite = 1297, kMedian = 1049, kAlign = 1360, kKeywords = 1357;

std::string SettingsPath() {
  return DataFolderFile("/decam_conf.dat");
}

}  // namespace

CDecamManagerDlg::CDecamManagerDlg(CWnd* parent, DecamLog log)
    : CMyDialog(kPlacementVersion, kTemplate, parent),
      log_(std::move(log)),
      layout_(InitDetectorLayout()) {
  AddCommandHandler(kBrowse, [this] {
    BrowseForFileIntoEdit(GetDlgItem(kPath),
                          "FITS Files (*.fit;*.fits;*.fts;*.fz)|*.fit; *.fits;*.fts;*.fz|All Files "
                          "(*.*)|*.*||");
    settings_.imagePath = GetDlgItemText(kPath);
  });
  // One handler body serves three check boxes through member pointers. The setting is flipped
  // first and the box is then drawn from it, so the two cannot drift apart.
  for (auto [id, flag] : {std::pair{kProcessAll, &DecamSettings::processAll},
                          std::pair{kMontage, &DecamSettings::useMontage},
                          std::pair{kInstCal, &DecamSettings::instCal}}) {
    AddCommandHandler(id, [this, id, flag] {
      settings_.*flag = !(settings_.*flag);
      CheckDlgButton(id, settings_.*flag ? BST_CHECKED : BST_UNCHECKED);
    });
  }
  AddCommandHandler(kExtract, [this] { StartOperation(Operation::kSplit); });
  AddCommandHandler(kComposite, [this] { StartOperation(Operation::kComposite); });
  AddCommandHandler(kKeywords, [this] { StartOperation(Operation::kKeywords); });
  AddCommandHandler(kAlign, [this] {
    // atof gives 0 for empty or non-numeric text, so such input reaches the validation as 0, which
    // it refuses.
    const double c1 = std::atof(GetDlgItemText(kCrpix1).c_str());
    const double c2 = std::atof(GetDlgItemText(kCrpix2).c_str());
    if (const auto error = ValidateMedianCrpix(c1, c2)) {
      platform::MessageBox(GetSafeHwnd(), *error, "Error", platform::MB_OK);
      return;
    }
    // The cast drops the fraction, so 1024.9 becomes 1024. Both values must be stored before
    // StartOperation, which saves and copies settings_.
    settings_.medianCrpix1 = static_cast<int>(c1);
    settings_.medianCrpix2 = static_cast<int>(c2);
    StartOperation(Operation::kAlign);
  });
  AddCommandHandler(kMedian, [this] {
    settings_.imagePath = GetDlgItemText(kPath);
    GetMedianCrpix(settings_, log_);
  });
}

CDecamManagerDlg::~CDecamManagerDlg() {
  // Blocks until a running operation ends. The worker uses log_, layout_ and busy_ through this,
  // and destroying a joinable std::thread would end the program.
  if (worker_.joinable()) worker_.join();
}

bool CDecamManagerDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  LoadDecamSettings(SettingsPath(), settings_);
  ShowSettings();
  return true;
}

void CDecamManagerDlg::ShowSettings() {
  SetDlgItemText(kPath, settings_.imagePath);
  CheckDlgButton(kProcessAll, settings_.processAll ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kMontage, settings_.useMontage ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kInstCal, settings_.instCal ? BST_CHECKED : BST_UNCHECKED);
  char text[64];
  std::snprintf(text, sizeof text, "%.1f", settings_.cropPercent);
  SetDlgItemText(kCrop, text);
  SetDlgItemText(kBin, std::to_string(settings_.binAmount));
  SetDlgItemText(kCrpix1, std::to_string(settings_.medianCrpix1));
  SetDlgItemText(kCrpix2, std::to_string(settings_.medianCrpix2));
}

// The texts are checked before any is converted, so a refused input leaves settings_ as it was.
bool CDecamManagerDlg::ValidateSettings() {
  const std::string path = GetDlgItemText(kPath);
  const std::string bin = GetDlgItemText(kBin);
  const std::string crop = GetDlgItemText(kCrop);
  if (const auto error = ValidateDecamInputs(path, bin, crop)) {
    platform::MessageBox(GetSafeHwnd(), *error, "Error", platform::MB_OK);
    return false;
  }
  settings_.imagePath = path;
  settings_.binAmount = std::atoi(bin.c_str());
  settings_.cropPercent = std::atof(crop.c_str());
  return true;
}

void CDecamManagerDlg::StartOperation(Operation op) {
  if (!ValidateSettings()) return;
  // Saving comes before the busy check, so edited values are kept even when the operation is
  // refused. The running worker is not affected, as it has its own copy.
  SaveDecamSettings(SettingsPath(), settings_);
  if (busy_) {
    platform::MessageBox(GetSafeHwnd(),
                         op == Operation::kComposite
                             ? "Already in progress, please wait"
                             : "Extraction already in progress, please wait",
                         "Error", platform::MB_OK);
    return;
  }
  // A worker that has finished is still joinable, and assigning over a joinable std::thread calls
  // std::terminate. With busy_ false this join hardly waits.
  if (worker_.joinable()) worker_.join();
  // Set before the thread starts; set afterwards, it could overwrite the false of a quick worker
  // and leave the window busy for good.
  busy_ = true;
  worker_ = std::thread([this, op, settings = settings_] {
    switch (op) {
      case Operation::kSplit:
        SplitDecamExposures(settings, log_);
        break;
      case Operation::kComposite:
        CreateDecamComposites(settings, layout_, log_);
        break;
      case Operation::kKeywords:
        InsertDecamTimeKeywords(settings, log_);
        break;
      case Operation::kAlign:
        AlignDecamImages(settings, log_);
        break;
    }
    busy_ = false;
  });
}
