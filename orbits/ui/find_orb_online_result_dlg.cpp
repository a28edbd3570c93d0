#include "orbits/ui/find_orb_online_result_dlg.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "foundation/checked_file_write.h"
#include "foundation/ui/remove_menu_entry.h"
#include "orbits/orbit_result_file.h"
#include "orbits/orbit_result_text.h"
#include "platform/local_folders.h"
#include "platform/message_box.h"
#include "platform/ui/choosers.h"
#include "platform/ui/shell_open.h"
#include "reports/obs_codes_path.h"

using namespace platform::ui;

namespace {

constexpr int kAttachDataset = 33093, kAttachPlanner = 33833, kAttachViewer = 33839,
              kAttachPhotometry = 33834, kEnable = 33837, kDisable = 33838, kToggle = 33836,
              kRecompute = 33835, kSaveElements = 33843, kViewElements = 34114;
constexpr const char* kTextFilter = "Text files (*.txt)|*.txt|All Files (*.*)|*.*||";

struct Column {
  const char* heading;
  int width;
};
constexpr Column kColumns[] = {{"Num", 50}, {"Date", 110}, {"Stn", 50}, {"RA", 80},
                               {"Dec", 80}, {"dRA", 60},   {"dDec", 60}};
constexpr int kStationColumn = 2;

void ErrorBox(std::string_view text) {
  platform::MessageBox({}, text, "Error", platform::MB_OK);
}

}  // namespace

CFindOrbOnlineResultDlg::CFindOrbOnlineResultDlg(OrbitRequestOrigin origin, OrbitWindowLinks links,
                                                 CWnd* parent)
    : CResizingDialog(kFindOrbOnlineResultPlacementVersion, kFindOrbOnlineResultTemplate, parent),
      origin_(std::move(origin)),
      links_(std::move(links)) {
  RegisterCommands();
  AddNotifyHandler(kList, LVN_ITEMCHANGED, [this] {
    if (selectionPending_) return;
    selectionPending_ = true;
    SetTimer(kTimerSelection, 1);
  });
}

CFindOrbOnlineResultDlg::~CFindOrbOnlineResultDlg() = default;

void CFindOrbOnlineResultDlg::RegisterCommands() {
  AddCommandHandler(kAttachDataset, [this] { AttachToDataset(); });
  AddCommandHandler(kAttachPlanner, [this] { AttachToSessionPlanner(); });
  AddCommandHandler(kAttachViewer, [this] { AttachToImageViewer(); });
  AddCommandHandler(kAttachPhotometry, [this] { AttachToPhotometry(); });
  AddCommandHandler(kEnable, [this] { SetSelectedUsed([](bool) { return true; }); });
  AddCommandHandler(kDisable, [this] { SetSelectedUsed([](bool) { return false; }); });
  AddCommandHandler(kToggle, [this] { SetSelectedUsed([](bool used) { return !used; }); });
  AddCommandHandler(kRecompute, [this] { Recompute(); });
  AddCommandHandler(kSaveElements, [this] { SaveElements(); });
  AddCommandHandler(kViewElements, [this] {
    if (links_.viewElements) links_.viewElements(result_.solution);
  });
}

void CFindOrbOnlineResultDlg::DoDataExchange() {
  BindControl(kList, list_);
  BindControl(kOrbitBox, orbitBox_);
  BindControl(kSelectionBox, selectionBox_);
}

bool CFindOrbOnlineResultDlg::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  AddControl(kOrbitBox, kStretch, kKeep, true);
  AddControl(kSelectionBox, kStretch, kKeep, true);
  AddControl(kList, kStretch, kStretch, true);
  for (int c = 0; c < static_cast<int>(std::size(kColumns)); ++c)
    list_.InsertColumn(c, kColumns[c].heading, kColumns[c].width);
  AppendRichEditLine(&orbitBox_, "Ready.");
  AppendRichEditLine(&selectionBox_, "No observation selected.");
  LoadObservatoryCodes();
  if (ProcessOrbitFile(result_, {})) {
    FillOrbitText();
    list_.DeleteAllItems();
    for (std::size_t i = 0; i < result_.residuals.size(); ++i)
      AddResidualRow(static_cast<int>(i), result_.residuals[i]);
    list_.FitColumnsToContent();  // the given widths cut the cells at the default font
  } else {
    orbitBox_.SetWindowText("");
    AppendRichEditLine(&orbitBox_, "Failed to load orbit file.");
  }
  orbitBox_.SetSel(0, 0);
  RemoveMenuEntry(GetMenu(), false, false, "Ephemeris", "Attach to TLE Propagator");
  if (links_.claimAutoRunOrbit && links_.claimAutoRunOrbit()) AttachToDataset();
  return true;
}

void CFindOrbOnlineResultDlg::LoadObservatoryCodes() {
  if (const auto path = LoadObsCodesPath()) {
    ObsCodeList codes;
    ReadObsCodesFile(*path, codes);
    codes_ = std::move(codes);
    return;
  }
  platform::MessageBox(GetSafeHwnd(),
                       "ObsCodes.htm not configured\r\nNavigate to Settings->ObsCodes", "Info",
                       platform::MB_OK);
}

void CFindOrbOnlineResultDlg::FillOrbitText() {
  orbitBox_.SetWindowText("");
  for (const std::string& line : OrbitTextLines(result_)) AppendRichEditLine(&orbitBox_, line);
  SetWindowText("Orbit: " + result_.solution.name);
}

void CFindOrbOnlineResultDlg::AddResidualRow(int row, ResidualObs& record) {
  list_.InsertItem(row, std::to_string(row + 1));
  list_.SetItemData(row, reinterpret_cast<std::intptr_t>(&record));
  list_.SetItemText(row, 1, FormatResidualDate(record.jd));
  list_.SetItemText(row, 3, FormatResidualRa(record.ra));
  list_.SetItemText(row, 4, FormatResidualDec(record.dec));
  list_.SetItemText(row, 5, FormatResidual(record.raResidual));
  list_.SetItemText(row, 6, FormatResidual(record.decResidual));
  SetResidualStationCell(row);
}

void CFindOrbOnlineResultDlg::SetResidualStationCell(int row) {
  const auto* record = reinterpret_cast<const ResidualObs*>(list_.GetItemData(row));
  if (!record) return;
  list_.SetItemText(row, kStationColumn, (record->used ? "" : "X ") + record->station);
}

std::vector<int> CFindOrbOnlineResultDlg::SelectedRows() const {
  std::vector<int> rows;
  for (int row = list_.GetNextItem(-1, LVNI_SELECTED); row >= 0;
       row = list_.GetNextItem(row, LVNI_SELECTED))
    rows.push_back(row);
  return rows;
}

void CFindOrbOnlineResultDlg::OnTimer(int id) {
  if (id != kTimerSelection) return CResizingDialog::OnTimer(id);
  selectionPending_ = false;
  KillTimer(kTimerSelection);
  UpdateSelectionText();
}

void CFindOrbOnlineResultDlg::UpdateSelectionText() {
  std::vector<const ResidualObs*> selected;
  for (int row : SelectedRows())
    if (const auto* r = reinterpret_cast<const ResidualObs*>(list_.GetItemData(row)))
      selected.push_back(r);
  selectionBox_.SetWindowText("");
  for (const std::string& line : SelectionTextLines(selected, codes_ ? &*codes_ : nullptr))
    AppendRichEditLine(&selectionBox_, line);
}

void CFindOrbOnlineResultDlg::SetSelectedUsed(const std::function<bool(bool)>& change) {
  for (int row : SelectedRows()) {
    auto* record = reinterpret_cast<ResidualObs*>(list_.GetItemData(row));
    if (!record) continue;
    record->used = change(record->used);
    SetResidualStationCell(row);
  }
}

void CFindOrbOnlineResultDlg::Recompute() {
  OrbitRecomputeRequest request{origin_.observationFile, origin_.sequenceNumber, {}};
  for (int row = 0; row < list_.GetItemCount(); ++row) {
    const auto* record = reinterpret_cast<const ResidualObs*>(list_.GetItemData(row));
    request.toggles.push_back(record && record->used ? 1 : 0);
  }
  if (links_.startOrbit) links_.startOrbit(std::move(request));
}

void CFindOrbOnlineResultDlg::StartEphemeris(std::int32_t kind, PlannerTimeRange range) {
  if (links_.ephemeris.startEphemeris)
    links_.ephemeris.startEphemeris({kind, result_.solution, range});
}

void CFindOrbOnlineResultDlg::AttachToDataset() {
  const EphemerisLinks& l = links_.ephemeris;
  if (!l.imageCount || l.imageCount() == 0) return ErrorBox("No images in the dataset.");
  StartEphemeris(kEphemerisImageSet);
}

void CFindOrbOnlineResultDlg::AttachToSessionPlanner() {
  const EphemerisLinks& l = links_.ephemeris;
  if (!l.hasSessionPlanner || !l.hasSessionPlanner())
    return ErrorBox("Session planner not opened.\r\nGo to Tools->Session Planner");
  const auto range = l.plannerRange ? l.plannerRange() : std::nullopt;
  if (range) StartEphemeris(kEphemerisPlanner, *range);
}

void CFindOrbOnlineResultDlg::AttachToImageViewer() {
  const EphemerisLinks& l = links_.ephemeris;
  if (!l.hasImageViewer || !l.hasImageViewer()) return ErrorBox("Image Viewer is not open.");
  StartEphemeris(kEphemerisViewer);
}

void CFindOrbOnlineResultDlg::AttachToPhotometry() {
  const EphemerisLinks& l = links_.ephemeris;
  if (!l.hasPhotometry || !l.hasPhotometry()) return ErrorBox("Photometry window is not open.");
  if (!l.selectPhotometrySets || l.selectPhotometrySets() == 0)
    return ErrorBox(
        "No photometry sets have been selected.\r\nPlease select at least one photometry set in "
        "the Photometry window.");
  StartEphemeris(kEphemerisPhotometry);
}

void CFindOrbOnlineResultDlg::SaveElements() {
  ChooserRequest ask;
  ask.kind = ChooserRequest::Kind::SaveFile;
  ask.filter = kTextFilter;
  std::optional<std::string> chosen = Choose(ask);
  if (!chosen || chosen->empty()) return;
  if (!chosen->ends_with(".txt")) *chosen += ".txt";
  if (!SaveReceivedElements(*chosen)) return;
  if (platform::MessageBox(GetSafeHwnd(), "File saved OK\r\nWould you like to open it?", "Info",
                           platform::MB_YESNO) == platform::IDYES)
    ShellOpen(*chosen);
}

bool CFindOrbOnlineResultDlg::SaveReceivedElements(const std::string& target) {
  const std::optional<std::string> data = platform::ProgramDataFolder();
  const std::filesystem::path source =
      std::filesystem::path(data.value_or("")) / "received_elements.txt";
  std::error_code ec;
  std::ifstream in;
  if (data && std::filesystem::is_regular_file(source, ec)) in.open(source, std::ios::binary);
  if (!in.is_open()) {
    ErrorBox("Unable to open input file for reading (possibly no elements are available)");
    return false;
  }
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (const auto failure = WriteWholeFile(target, text, "Unable to open output file for writing")) {
    ErrorBox(*failure);
    return false;
  }
  return true;
}
