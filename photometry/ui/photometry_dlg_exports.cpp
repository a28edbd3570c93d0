// The Photometry Sets window's repository, text exports, PhotReport import, ALCDEF export
// window and metadata editor.
#include <filesystem>

#include "foundation/binary_io.h"
#include "lightcurves/alcdef_file.h"
#include "lightcurves/ui/alcdef_export_dlg.h"
#include "photometry/phot_report.h"
#include "photometry/photometry_files.h"
#include "photometry/simple_export.h"
#include "photometry/ui/export_simple_dlg.h"
#include "photometry/ui/photo_metadata_dlg.h"
#include "photometry/ui/photo_repo_dlg.h"
#include "photometry/ui/photometry_dlg.h"
#include "platform/message_box.h"
#include "platform/ui/choosers.h"
#include "platform/ui/shell_open.h"
#include "reports/observatory.h"
#include "reports/report_persons.h"

using namespace platform::ui;

namespace {

// Moves photometry sets between the session and files: .pho files, the repository, text exports
// and the PhotReport import. RegisterExportCommands ties menu commands to the handlers, which
// check the session, open a window or ask for a path, and report failures through ShowError. The
// repository, simple export, metadata and ALCDEF windows are held by unique_ptr members that are
// emptied before a new window is built. A closed window's object can stay in its member, so the
// getters go through Live. Both text exports pass through ChooseTextFile and WriteText.
constexpr char kTextFilter[] = "Text files (*.txt)|*.txt|All Files (*.*)|*.*||";
constexpr char kWriteFailed[] =
    "Unable to open file for writing\r\nMake sure that it is not open in another program.";

// A window destroyed by its own buttons or by a Close method leaves its object in the unique_ptr,
// so a non-null pointer does not prove that the window is open. IsWindow settles it, and callers
// get null for a closed one.
template <typename Window>
Window* Live(const std::unique_ptr<Window>& window) {
  return window && window->IsWindow() ? window.get() : nullptr;
}

// An empty result means that the chooser was cancelled, which callers treat as a quiet end and not
// as an error. TextExportPath completes the name: "table" becomes "table.txt", while "report.TXT"
// stays as it is.
std::optional<std::string> ChooseTextFile() {
  ChooserRequest request;
  request.kind = ChooserRequest::Kind::SaveFile;
  request.filter = kTextFilter;
  const auto chosen = Choose(request);
  if (!chosen) return std::nullopt;
  return TextExportPath(*chosen);
}

// The span borrows the characters of text for the duration of the call, without a terminating
// null.
bool WriteText(const std::string& path, const std::string& text) {
  return WriteFileAtomic(
      path, std::span(reinterpret_cast<const unsigned char*>(text.data()), text.size()));
}

}  // namespace

void CPhotometryDlg::RegisterExportCommands() {
  AddCommandHandler(32900, [this] { OpenRepository(false); });
  AddCommandHandler(57603, [this] { OpenRepository(true); });
  AddCommandHandler(33842, [this] { OnImportPhotReport(); });
  AddCommandHandler(33592, [this] { OnExportSimple(); });
  AddCommandHandler(33813, [this] { OnExportPhotReport(); });
  AddCommandHandler(33190, [this] { OnExportAlcdefWindow(); });
  AddCommandHandler(33194, [this] { OnEditMetadata(); });
  // The callback is tested first because calling an empty std::function throws.
  AddCommandHandler(33199, [this] {
    if (openLightcurveDatabase) openLightcurveDatabase();
  });
}

// Note the inverted flag: remember becomes dontRemember in the options. A warning can accompany a
// successful load, so it is shown apart from the error. The refresh runs after a failure too, so
// the window shows whatever the session then holds.
bool CPhotometryDlg::LoadPhoFile(const std::string& path, std::int32_t ident, bool remember,
                                 bool addToExisting) {
  PhoLoadOptions options;
  options.id = ident;
  options.dontRemember = !remember;
  options.append = addToExisting;
  const PhoLoadResult result = LoadPhoIntoSession(
      session_, path, bandDefaults ? bandDefaults() : ObsBandDefaults{}, options);
  if (!result.ok) ShowError(result.error);
  if (!result.warning.empty())
    platform::MessageBox(GetSafeHwnd(), result.warning, "Warning", platform::MB_OK);
  RefreshMeasurements();
  return result.ok;
}

bool CPhotometryDlg::SavePhoFile(const std::string& path, const std::string& name,
                                 std::int32_t ident, bool remember) {
  const PhoLoadResult result = SaveSessionToPho(session_, path, name, ident, remember);
  if (!result.ok) ShowError(result.error);
  return result.ok;
}

// The old window is destroyed before the new one is constructed; with make_unique alone, both
// would exist for a moment. When Create fails the caller gets null, although the member still
// holds the object.
CPhotoRepoDlg* CPhotometryDlg::OpenRepository(bool save) {
  repository_.reset();
  repository_ = std::make_unique<CPhotoRepoDlg>(*this);
  if (!repository_->Create()) return nullptr;
  repository_->SetMode(save ? CPhotoRepoDlg::Mode::kSave : CPhotoRepoDlg::Mode::kLoad, !save);
  repository_->ShowWindow(SW_SHOW);
  return repository_.get();
}

CPhotoRepoDlg* CPhotometryDlg::Repository() const {
  return Live(repository_);
}

// Destroys the window but keeps the object, which goes at the next opening or with this dialog.
// Code of the repository window that calls this therefore still has a valid object to return to.
void CPhotometryDlg::CloseRepository() {
  if (repository_) repository_->DestroyWindow();
}

CExportSimpleDlg* CPhotometryDlg::ExportSimpleWindow() const {
  return Live(exportSimple_);
}

void CPhotometryDlg::CloseExportSimple() {
  if (exportSimple_) exportSimple_->DestroyWindow();
}

CPhotoMetadataDlg* CPhotometryDlg::MetadataWindow() const {
  return Live(metadata_);
}

CALCDEFExportDlg* CPhotometryDlg::AlcdefExportWindow() const {
  return Live(alcdefExport_);
}

bool CPhotometryDlg::CheckSetsForExport() {
  // The leading :: is needed: inside the class the plain name finds this member, which takes no
  // argument. An empty string means that the sets may be exported.
  const std::string refusal = ::CheckSetsForExport(session_.sets);
  if (refusal.empty()) return true;
  ShowError(refusal);
  return false;
}

void CPhotometryDlg::OnImportPhotReport() {
  ChooserRequest request;
  request.filter = kTextFilter;
  const auto path = Choose(request);
  if (!path) return;
  // The report is first converted to an ALCDEF file, and that file is then imported beside the
  // sets already in the session.
  const PhotReportConversion c = ConvertPhotReportFile(*path);
  if (!c.ok) return ShowError(c.error);
  const std::string error = ImportAlcdefFile(session_, c.outputPath, true);
  // Refreshed before the error check, so the list matches the session whether or not the import
  // succeeded.
  RefreshMeasurements();
  if (!error.empty()) return ShowError(error);
  std::string note(kPhotReportImportedText);
  if (c.leftOut > 0) note += "\r\n\r\n" + PhotReportLeftOutText(c.leftOut);
  platform::MessageBox(GetSafeHwnd(), note, "Import OK", platform::MB_OK);
}

void CPhotometryDlg::OnExportSimple() {
  if (!CheckSetsForExport()) return;
  exportSimple_.reset();
  exportSimple_ = std::make_unique<CExportSimpleDlg>(*this);
  if (exportSimple_->Create()) exportSimple_->ShowWindow(SW_SHOW);
}

bool CPhotometryDlg::ExportSimple(const SimpleExportSettings& settings) {
  const auto path = ChooseTextFile();
  // Cancelling the chooser counts as success, since false is kept for a file that could not be
  // written.
  if (!path) return true;
  if (!WriteText(*path, SimpleExportText(session_.sets, settings))) {
    ShowError(kWriteFailed);
    return false;
  }
  if (platform::MessageBox(GetSafeHwnd(),
                           "File exported OK.\r\nWould you like to open it for viewing?",
                           "Export OK", platform::MB_YESNO) == platform::IDYES)
    ShellOpen(*path);
  return true;
}

void CPhotometryDlg::OnExportPhotReport() {
  if (!CheckSetsForExport()) return;
  const auto path = ChooseTextFile();
  if (!path) return;
  const SetMetadataSources sources = metadataSources ? metadataSources() : SetMetadataSources{};
  // Defaults go in first and are replaced as a whole when the main window supplies its own
  // persons, so the report has usable values without a main window.
  ReportPersons persons;
  SetDefaultReportPersons(persons);
  if (sources.persons) persons = *sources.persons;
  Observatory site;
  if (sources.observatory) site = *sources.observatory;
  if (!WriteText(*path, PhotReportText(session_.sets, persons, site))) ShowError(kWriteFailed);
}

void CPhotometryDlg::OnExportAlcdefWindow() {
  if (session_.sets.empty()) return ShowError(std::string(kNoSetsText));
  // The form is filled from the first set, so both its pointer and its metadata must exist before
  // they are dereferenced below.
  if (!session_.sets.front() || !session_.sets.front()->metadata)
    return ShowError(std::string(kFirstSetInvalidText));
  alcdefExport_.reset();
  alcdefExport_ = std::make_unique<CALCDEFExportDlg>(*this);
  if (!alcdefExport_->Create()) return;
  alcdefExport_->ShowWindow(SW_SHOW);
  // Filling comes after Create, once the window and its controls exist.
  alcdefExport_->LoadMetadata(*session_.sets.front()->metadata);
  alcdefExport_->RefreshObserverList();
}

void CPhotometryDlg::OnEditMetadata() {
  const PhotoSetSelection selected = CollectSelectedSets();
  if (selected.empty()) return;
  metadata_.reset();
  metadata_ = std::make_unique<CPhotoMetadataDlg>(*this);
  if (!metadata_->Create()) return;
  metadata_->ShowWindow(SW_SHOW);
  // The editor shows the first selected set, and the empty check above makes front() valid. Saving
  // there can still change the other selected sets.
  metadata_->ShowSet(*selected.front());
}
