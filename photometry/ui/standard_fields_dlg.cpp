/*
 * Keeps a local list of standard fields and their stars, renews it from a web service, and shows
 * which stars fall on the first loaded image. Downloads run in two stages on one worker thread at
 * a time. The worker reports by posting messages, and the message handler joins it before using
 * its results, parsing the field list, starting the star download or asking about replacement.
 * Whenever the lists are read or a download ends, the stars are located on the image again, and a
 * one-shot timer then rebuilds the star window. The star list is guarded by a mutex because
 * callers take copies of it through Stars().
 */
#include "photometry/ui/standard_fields_dlg.h"

#include <cmath>
#include <filesystem>

#include "astrometry/pixel_matches_sky.h"
#include "foundation/binary_io.h"
#include "foundation/paths.h"
#include "foundation/printf_text.h"
#include "imagemodel/img_frame.h"
#include "platform/message_box.h"
#include "platform/messages.h"

using namespace platform::ui;

namespace {

constexpr int kList = 1544, kLog = 1173, kDownload = 1846;
constexpr int kTimerStars = 1, kTimerSelection = 51;

struct Column {
  const char* title;
  int width;
};
constexpr Column kFieldColumns[] = {{"Num", 60}, {"ID", 60},  {"Name", 90},  {"RA", 80},
                                    {"Dec", 80}, {"FOV", 60}, {"Count", 60}, {"Actual", 60}};
// The order must match the cells array in CStandardStarsDlg::OnInitDialog, which is written by
// position from column 1 on. A title moved here without its cell would label the wrong values.
constexpr Column kStarColumns[] = {
    {"Num", 60},  {"FieldID", 60}, {"FieldName", 60}, {"AUID", 60}, {"RA", 60},   {"DE", 60},
    {"B-V", 60},  {"Umag", 50},    {"Bmag", 50},      {"Vmag", 50}, {"Rmag", 50}, {"Imag", 50},
    {"Uerr", 50}, {"Berr", 50},    {"Verr", 50},      {"Rerr", 50}, {"Ierr", 50}};

// Both names start with a slash because EnsureDataFile appends them directly to a folder path.
constexpr const char* kFieldsFile = "/saved_aavso_list_std_fields.dat";
constexpr const char* kStarsFile = "/saved_aavso_list_std_stars.dat";

// A missing data-folder file is first copied from the shipped one.
void EnsureDataFile(const char* name) {
  const std::string target = DataFolderFile(name);
  if (FileExists(target)) return;
  std::error_code ec;
  // The error_code overload reports a failed copy through ec instead of throwing, so a missing
  // shipped file does not stop the window from opening. The target then simply stays absent.
  std::filesystem::copy_file(GetExeFolder() + "/000_misc" + name, target, ec);
}

template <class Column, std::size_t N>
void InsertColumns(CMyListCtrlMFC& list, const Column (&columns)[N]) {
  int c = 0;
  for (const Column& column : columns) list.InsertColumn(c++, column.title, column.width);
}

}  // namespace

CStandardStarsDlg::CStandardStarsDlg(std::vector<StandardStar> onImage,
                                     std::function<void(double, double)> centre, CWnd* parent)
    : CMyDialog(kPlacementVersion, kTemplate, parent),
      stars_(std::move(onImage)),
      centre_(std::move(centre)) {
  // The selection is read one timer tick later, in OnTimer, and not inside the notification
  // itself.
  AddNotifyHandler(kList, LVN_ITEMCHANGED, [this] { SetTimer(kTimerSelection, 1); });
}

void CStandardStarsDlg::DoDataExchange() {
  BindControl(kList, list_);
}

bool CStandardStarsDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  InsertColumns(list_, kStarColumns);
  for (std::size_t k = 0; k < stars_.size(); ++k) {
    const StandardStar& s = stars_[k];
    const int row = list_.GetItemCount();
    list_.InsertItem(row, PrintfText("%i", row + 1));
    // The row carries its index in stars_, which OnTimer uses to find the star again. stars_ must
    // therefore keep its order while the window is open.
    list_.SetItemData(row, static_cast<std::intptr_t>(k));
    const std::string cells[] = {s.fieldId,
                                 s.fieldName,
                                 s.auid,
                                 PrintfText("%f", s.ra),
                                 PrintfText("%f", s.dec),
                                 PrintfText("%.4f", s.magB - s.magV),
                                 PrintfText("%.4f", s.magU),
                                 PrintfText("%.4f", s.magB),
                                 PrintfText("%.4f", s.magV),
                                 PrintfText("%.4f", s.magR),
                                 PrintfText("%.4f", s.magI),
                                 PrintfText("%.4f", s.errU),
                                 PrintfText("%.4f", s.errB),
                                 PrintfText("%.4f", s.errV),
                                 PrintfText("%.4f", s.errR),
                                 PrintfText("%.4f", s.errI)};
    // Column 0 already holds the running number given to InsertItem, so the cells start at 1.
    int c = 1;
    for (const std::string& cell : cells) list_.SetItemText(row, c++, cell);
  }
  return true;
}

void CStandardStarsDlg::OnTimer(int id) {
  if (id != kTimerSelection) return;
  // Stopping the timer first makes it one-shot; otherwise the viewer would be centred again on
  // every tick.
  KillTimer(id);
  const int row = list_.GetNextItem(-1, LVNI_SELECTED);
  if (row < 0 || !centre_) return;
  const StandardStar& s = stars_[static_cast<std::size_t>(list_.GetItemData(row))];
  centre_(s.pixelX, s.pixelY);
}

CStandardFieldsDlg::CStandardFieldsDlg(StandardFieldsLinks links, CWnd* parent)
    : CMyDialog(kPlacementVersion, kTemplate, parent), links_(std::move(links)) {
  AddCommandHandler(kDownload, [this] { LoadStdFields(); });
  AddMessageHandler(kMsgLog, [this](platform::Message& m) -> platform::LRESULT {
    // An lParam of 0 asks for a stamped line, and that is what PostLog sends.
    if (m.text) Log(*m.text, m.lParam == 0);
    return 0;
  });
  AddMessageHandler(kMsgStep, [this](platform::Message& m) -> platform::LRESULT {
    // The worker posts this message as its last act, so the join is short. Joining also makes its
    // writes to newStars_ visible here and leaves thread_ free for the next stage.
    JoinThread();
    // A wParam of 0 means that the field list has arrived, and 1 that the stars of the fields
    // have. Clearing newStars_ before the second stage keeps stars of an earlier, declined
    // download out of the new result.
    if (m.wParam == 0) {
      newFields_ = ParseFieldListFile([this](const std::string& l) { Log(l); });
      newStars_.clear();
      DownloadEachField();
    } else {
      OnDownloadFinished();
    }
    return 0;
  });
}

CStandardFieldsDlg::~CStandardFieldsDlg() {
  // The flag must be set before the join, or closing the window would wait for the whole download.
  // The join must come before the members are destroyed, since the worker uses this, newFields_,
  // newStars_ and cancel_, and destroying a joinable std::thread ends the program.
  cancel_ = true;
  JoinThread();
}

void CStandardFieldsDlg::JoinThread() {
  if (thread_.joinable()) thread_.join();
}

void CStandardFieldsDlg::DoDataExchange() {
  BindControl(kList, list_);
  BindControl(kLog, log_);
}

bool CStandardFieldsDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  InsertColumns(list_, kFieldColumns);
  // The files are put in place before ReadLists looks for them, and the lists are read before the
  // table and the star search use them.
  EnsureDataFile(kFieldsFile);
  EnsureDataFile(kStarsFile);
  ReadLists();
  FillList();
  LocateStarsOnImage();
  Log(PrintfText("Number of fields loaded=[%i]", static_cast<int>(fields_.size())));
  Log(PrintfText("Total number of stars loaded=[%i]", static_cast<int>(Stars().size())));
  Log("Ready.");
  return true;
}

void CStandardFieldsDlg::Log(const std::string& line, bool stamped) {
  log_.AppendLogLine(line, stamped);
  log_.ScrollToBottom();
}

// Worker threads log through this method: the text travels as a message and the handler for
// kMsgLog writes it, so the log control is not touched from the worker.
void CStandardFieldsDlg::PostLog(const std::string& line) {
  platform::PostMessage(GetSafeHwnd(), platform::MakeTextMessage(kMsgLog, line, 0, 0));
}

void CStandardFieldsDlg::ReadLists() {
  fields_ = ReadFieldsFile(DataFolderFile(kFieldsFile));
  std::lock_guard lock(starsMutex_);
  stars_ = ReadStarsFile(DataFolderFile(kStarsFile));
}

std::vector<StandardStar> CStandardFieldsDlg::Stars() const {
  // The copy is made under the lock, and the caller can then walk it without holding anything. The
  // mutex is not recursive, so this must not be called by code that already holds it.
  std::lock_guard lock(starsMutex_);
  return stars_;
}

void CStandardFieldsDlg::FillList() {
  list_.DeleteAllItems();
  for (const StandardField& f : fields_) {
    const int row = list_.GetItemCount();
    list_.InsertItem(row, PrintfText("%i", row + 1));
    const std::string cells[] = {f.fieldId,
                                 f.fieldName,
                                 PrintfText("%f", f.ra),
                                 PrintfText("%f", f.dec),
                                 PrintfText("%.2f", f.fov),
                                 PrintfText("%i", f.count),
                                 PrintfText("%i", f.actual)};
    int c = 1;
    for (const std::string& cell : cells) list_.SetItemText(row, c++, cell);
  }
}

// Marks each star with its pixel position on the first image. Without an image or a valid plate
// solution all stars are reset to "not on the image", and the timer still runs, so the star window
// is rebuilt empty and does not keep old rows.
void CStandardFieldsDlg::LocateStarsOnImage() {
  const ImgFrame* first = links_.firstFrame ? links_.firstFrame() : nullptr;
  {
    std::lock_guard lock(starsMutex_);
    for (StandardStar& s : stars_) {
      s.onImage = false, s.pixelX = 0, s.pixelY = 0;
      if (!first || !first->plateSolutionValid()) continue;
      // Brings right ascension into 0 to 360 degrees: -10 becomes 710 and then 350, while 370
      // becomes 1090 and then 10.
      const double ra = std::fmod(s.ra + 720.0, 360.0);
      const PixelPosition p = first->plateSolution().SkyToPixel(ra, s.dec);
      // Rounds to the nearest pixel for the bounds test. On an image 100 pixels wide, x = 99.4
      // gives 99 and is kept, while 99.5 gives 100 and is dropped. The unrounded position is what
      // gets stored.
      const int ix = static_cast<int>(p.x + 0.5), iy = static_cast<int>(p.y + 0.5);
      if (ix < 0 || iy < 0 || ix >= first->width() || iy >= first->height()) continue;
      if (!PixelMatchesSky(first->plateSolution(), ra, s.dec, p.x, p.y)) continue;
      s.onImage = true, s.pixelX = p.x, s.pixelY = p.y;
    }
  }
  // Set after the lock is released; the timer handler takes the same mutex through Stars().
  SetTimer(kTimerStars, 1);
}

void CStandardFieldsDlg::OnTimer(int id) {
  if (id != kTimerStars) return;
  KillTimer(id);
  if (links_.redrawViewer) links_.redrawViewer();
  std::vector<StandardStar> onImage;
  for (const StandardStar& s : Stars())
    if (s.onImage) onImage.push_back(s);
  // The old window is destroyed before its owner is replaced. The new one receives its own vector,
  // so its row indices stay right when stars_ changes later.
  if (starsWindow_) starsWindow_->DestroyWindow();
  starsWindow_ =
      std::make_unique<CStandardStarsDlg>(std::move(onImage), links_.centreOnPixel, this);
  if (starsWindow_->Create()) starsWindow_->ShowWindow(SW_SHOW);
}

void CStandardFieldsDlg::LoadStdFields() {
  if (Busy()) {
    Log("LoadStdFields: Operation in progress -- please wait");
    return;
  }
  if (platform::MessageBox(GetSafeHwnd(),
                           "Are you sure you wish to replace the existing standard fields?",
                           "Warning", platform::MB_YESNO) != platform::IDYES)
    return;
  // A first stage that failed posts no message, so its finished thread may still be waiting to be
  // joined. Assigning to a joinable std::thread would end the program.
  JoinThread();
  listBusy_ = true;
  const platform::WindowHandle self = GetSafeHwnd();
  StdFieldsService service{links_.host, 120000, &cancel_};
  thread_ = std::thread([this, self, service] {
    const bool ok = DownloadFieldList(service, [this](const std::string& l) { PostLog(l); });
    listBusy_ = false;  // before the message, so that the next stage may start on it
    if (ok) platform::PostMessage(self, platform::MakeMessage(kMsgStep, 0));
  });
}

void CStandardFieldsDlg::DownloadEachField() {
  if (newFields_.empty()) {
    Log("Error: No standard fields could be identified in the returned data.");
    Log("Update aborted.");
    return;
  }
  Log(PrintfText("Received [%i] standard fields", static_cast<int>(newFields_.size())));
  if (Busy()) {
    Log("DownloadEachField: Operation in progress -- please wait");
    return;
  }
  fieldsBusy_ = true;
  const platform::WindowHandle self = GetSafeHwnd();
  StdFieldsService service{links_.host, 120000, &cancel_};
  thread_ = std::thread([this, self, service] {
    // newFields_ is read and newStars_ written on the worker without a lock. This relies on the
    // window leaving both alone until the step message has joined the thread.
    newStars_ = DownloadFields(service, newFields_, [this](const std::string& l) { PostLog(l); });
    fieldsBusy_ = false;
    platform::PostMessage(self, platform::MakeMessage(kMsgStep, 1));
  });
}

// Runs after the second stage has been joined. An empty result or a "no" keeps the old lists, and
// the table and star window are then refreshed from whichever lists are current.
void CStandardFieldsDlg::OnDownloadFinished() {
  if (newFields_.empty()) {
    Log("No fields received");
  } else if (newStars_.empty()) {
    Log("No field stars received");
  } else if (platform::MessageBox(
                 GetSafeHwnd(),
                 PrintfText("Old list contains [%i] fields and [%i] total stars\r\nNew list "
                            "contains [%i] fields and [%i] total stars\r\nProceed with "
                            "replacement?",
                            static_cast<int>(fields_.size()), static_cast<int>(Stars().size()),
                            static_cast<int>(newFields_.size()),
                            static_cast<int>(newStars_.size())),
                 "Confirm", platform::MB_YESNO) == platform::IDYES) {
    ReplaceAndSaveLists();
  }
  FillList();
  LocateStarsOnImage();
}

void CStandardFieldsDlg::ReplaceAndSaveLists() {
  {
    std::lock_guard lock(starsMutex_);
    fields_ = std::move(newFields_);
    stars_ = std::move(newStars_);
    // A moved-from vector has an unspecified content, so both are cleared explicitly to be surely
    // empty.
    newFields_.clear(), newStars_.clear();
    WriteFileAtomic(DataFolderFile(kFieldsFile), FieldsFileBytes(fields_));
    WriteFileAtomic(DataFolderFile(kStarsFile), StarsFileBytes(stars_));
  }
  Log("Fields and stars have been updated and saved to disk.");
}
