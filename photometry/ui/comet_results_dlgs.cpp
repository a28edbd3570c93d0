/*
 * Runs the two windows that show a comet run's results, one holding report text and one a graph
 * that is redrawn while the run lasts. The report window reaches the plug-in and the comet lookup
 * only through std::function links, and treats an unset link as a refusal or as nothing to do. The
 * graph window starts a timer when it opens and repaints on each tick until Finish stops it. Both
 * save through a file chooser, and a cancelled chooser writes nothing.
 */
#include "photometry/ui/comet_results_dlgs.h"

#include <QImage>
#include <algorithm>
#include <cctype>

#include "comets/ui/cobs_options_dlg.h"
#include "foundation/checked_file_write.h"
#include "foundation/paths.h"
#include "platform/message_box.h"
#include "platform/ui/choosers.h"
#include "platform/ui/shell_open.h"

using namespace platform::ui;

namespace {

constexpr int kWindowVersion = 0x1ffff;
constexpr int kSaveReport = 34039, kViewDescription = 34051, kSendToCobs = 34060,
              kCobsOptions = 34087, kCobsLookup = 34103, kSaveGraph = 34040;
constexpr char kCobsPluginOld[] =
    "The \"Send to COBS\" plugin needs to be updated.\r\nPlease re-install it to access the "
    "latest functionality.";
constexpr char kCobsPluginMissing[] =
    "The \"Send to COBS\" plugin is not installed.\r\nPlease install it.";

// Compares on a lower-cased copy, so "a.TXT" stays as it is, while "a.txt.bak" becomes
// "a.txt.bak.txt" because the match does not end the name.
std::string WithTxt(std::string path) {
  std::string lower = path;
  // Taking unsigned char matters: std::tolower is undefined for negative values, which bytes above
  // 127 would give as plain char.
  std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
  const std::size_t at = lower.find(".txt");
  if (at == std::string::npos || at + 4 != lower.size()) path += ".txt";
  return path;
}

}  // namespace

CCometResultsFocasDlg::CCometResultsFocasDlg(CWnd* parent)
    : CResizingDialog(kWindowVersion, kTemplate, parent) {
  AddCommandHandler(kSaveReport, [this] { OnSaveReport(); });
  AddCommandHandler(kViewDescription, [] {
    platform::ui::ShellOpen(GetExeFolder() + "/000_misc/comet_report_format.pdf");
  });
  AddCommandHandler(kSendToCobs, [this] { OnSendToCobs(); });
  AddCommandHandler(kCobsLookup, [this] {
    const std::optional<std::string> name = lookupName ? lookupName() : std::nullopt;
    // No value ends the command silently, whereas an empty name means there is a source but
    // nothing was entered, and that is reported.
    if (!name) return;
    if (name->empty())
      return platform::MessageBox(GetSafeHwnd(), "No comet specified", "Error"), void();
    if (lookup) lookup(*name);
  });
  AddCommandHandler(kCobsOptions, [this] { OpenCobsOptions(); });
}

// Defined here because the header only forward-declares CCOBSOptionsDlg, and unique_ptr needs the
// complete type to delete it.
CCometResultsFocasDlg::~CCometResultsFocasDlg() = default;

void CCometResultsFocasDlg::OnSendToCobs() {
  if (sendToCobs && sendToCobs()) return;
  const bool installed = cobsPluginInstalled && cobsPluginInstalled();
  platform::MessageBox(GetSafeHwnd(), installed ? kCobsPluginOld : kCobsPluginMissing, "Error");
}

void CCometResultsFocasDlg::OnDestroy() {
  // The options window was created with this dialog as its parent, so it is released before the
  // base class handles the destruction.
  cobsOptions_.reset();
  CResizingDialog::OnDestroy();
}

CCOBSOptionsDlg* CCometResultsFocasDlg::OpenCobsOptions() {
  // The old window goes before the new one is constructed, so two never exist together. If Create
  // fails, the object stays in cobsOptions_ but the caller gets null.
  cobsOptions_.reset();
  cobsOptions_ = std::make_unique<CCOBSOptionsDlg>(this);
  if (!cobsOptions_->Create()) return nullptr;
  cobsOptions_->ShowWindow(SW_SHOW);
  return cobsOptions_.get();
}

CCOBSOptionsDlg* CCometResultsFocasDlg::CobsOptionsWindow() const {
  return cobsOptions_ && cobsOptions_->IsWindow() ? cobsOptions_.get() : nullptr;
}

bool CCometResultsFocasDlg::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  AddControl(kText, kStretch, kStretch, true);
  return true;
}

void CCometResultsFocasDlg::ShowText(const std::string& text) {
  SetDlgItemText(kText, text);
}

void CCometResultsFocasDlg::OnSaveReport() {
  ChooserRequest request;
  request.kind = ChooserRequest::Kind::SaveFile;
  request.filter = "Text Files (*.txt)|*.txt|All Files (*.*)|*.*||";
  const std::optional<std::string> chosen = Choose(request);
  if (!chosen) return;
  std::string text = GetDlgItemText(kText);
  // One trailing line break of any style is dropped and "\r\n" added at the write, so "abc",
  // "abc\n" and "abc\r\n" all end up as "abc\r\n". Further blank lines at the end are kept.
  if (text.ends_with("\r\n"))
    text.erase(text.size() - 2);
  else if (text.ends_with('\n') || text.ends_with('\r'))
    text.pop_back();
  const std::string path = WithTxt(*chosen);
  if (const auto failure = WriteWholeFile(path, text + "\r\n", "Unable to open file for writing."))
    platform::MessageBox(GetSafeHwnd(), *failure, "Error");
}

CCometResultsKOPRDlg::CCometResultsKOPRDlg(CWnd* parent, std::string title)
    : CResizingDialog(kWindowVersion, kTemplate, parent), title_(std::move(title)) {
  AddCommandHandler(kSaveGraph, [this] { OnSaveGraph(); });
}

void CCometResultsKOPRDlg::DoDataExchange() {
  BindControl(kView, view_);
}

bool CCometResultsKOPRDlg::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  AddControl(kView, kStretch, kStretch, true);
  view_.settings.title = title_.empty() ? "Unspecified Comet" : title_;
  // Ticks every 100 ms, about ten repaints a second, until Finish kills the timer.
  SetTimer(kTimerRepaint, 100);
  return true;
}

void CCometResultsKOPRDlg::OnTimer(int id) {
  if (id != kTimerRepaint) return CResizingDialog::OnTimer(id);
  view_.Redraw();
}

void CCometResultsKOPRDlg::Finish() {
  KillTimer(kTimerRepaint);
  // Draws once more, since data may have arrived after the last tick.
  view_.Redraw();
}

void CCometResultsKOPRDlg::OnSaveGraph() {
  ChooserRequest request;
  request.kind = ChooserRequest::Kind::SaveFile;
  request.filter = "PNG images (*.png)|*.png|All Files (*.*)|*.*||";
  if (const std::optional<std::string> chosen = Choose(request)) SaveGraphPng(view_, *chosen);
}

bool SaveGraphPng(CViewKOPR& view, const std::string& path) {
  const std::string png = RemoveExtension(path) + ".png";
  return view.Render().save(QString::fromStdString(png), "PNG");
}
