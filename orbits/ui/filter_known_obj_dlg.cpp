/*
 * Edits the known-object filter through a table that ties each range's controls to its filter
 * fields, so showing, enabling and reading all work from the same rows. The check boxes change
 * filter_ at once, while the numbers stay in the edits until Update reads them. Update needs the
 * target window to be open; it saves the filter and then calls apply. The unique flag goes its own
 * way and is written at each click.
 */
#include "orbits/ui/filter_known_obj_dlg.h"

#include <cstdint>
#include <cstdlib>

#include "foundation/obs_data_path.h"
#include "foundation/printf_text.h"
#include "shell/ui/tool_window_opener.h"

using namespace platform::ui;

namespace {

constexpr int kPlacementVersionFilter = 0x20002;
constexpr int kTemplate = 605;
constexpr int kExcludeComets = 1356;
constexpr int kUnique = 1867;
constexpr int kUpdate = 1472;
constexpr int kClose = 1041;

// One filtered quantity: its check box and byte, its two edits with their labels and values.
struct Range {
  int check;
  // Pointers to members: a row names the field, and filter_.*r.on reaches it in the dialog's own
  // record.
  std::uint8_t KnownObjectFilter::*on;
  int fromEdit, toEdit, fromLabel, toLabel;
  double KnownObjectFilter::*from;
  double KnownObjectFilter::*to;
  // Also limits what is stored, since Update reads the text back: a distance of 0.01234 is shown
  // as 0.0123 and saved as that.
  const char* format;
};

// A row's place here is the index that the check box handlers pass on.
constexpr Range kRanges[] = {
    {1204, &KnownObjectFilter::magnitudeOn, 1324, 1325, 1340, 1341,
     &KnownObjectFilter::magnitudeFrom, &KnownObjectFilter::magnitudeTo, "%.2f"},
    {1208, &KnownObjectFilter::distanceOn, 1330, 1331, 1342, 1343, &KnownObjectFilter::distanceFrom,
     &KnownObjectFilter::distanceTo, "%.4f"},
    {1205, &KnownObjectFilter::speedOn, 1326, 1327, 1344, 1345, &KnownObjectFilter::speedFrom,
     &KnownObjectFilter::speedTo, "%.2f"},
    {1207, &KnownObjectFilter::positionAngleOn, 1328, 1329, 1346, 1347,
     &KnownObjectFilter::positionAngleFrom, &KnownObjectFilter::positionAngleTo, "%.1f"},
};
constexpr int kRangeCount = static_cast<int>(std::size(kRanges));

}  // namespace

CFilterKnownObjDlg::CFilterKnownObjDlg(CWnd* parent, KnownObjectFilterTarget target)
    : CMyDialog(kPlacementVersionFilter, kTemplate, parent), target_(std::move(target)) {
  // The index is captured by value, because the handlers run long after the loop has ended.
  for (int i = 0; i < kRangeCount; ++i)
    AddCommandHandler(kRanges[i].check, [this, i] { OnToggle(i); });
  AddCommandHandler(kExcludeComets,
                    [this] { filter_.excludeComets = filter_.excludeComets ? 0 : 1; });
  AddCommandHandler(kUnique, [this] { OnUnique(); });
  AddCommandHandler(kUpdate, [this] { OnUpdate(); });
  AddCommandHandler(kClose, [this] { OnCancel(); });
}

bool CFilterKnownObjDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  unique_ = ReadObsFlag(kKnownObjectFilterFile) != 0;
  CheckDlgButton(kUnique, unique_ ? 1 : 0);
  LoadKnownObjectFilter(filter_);
  // Must follow the load, since it copies filter_ into the controls.
  ShowValues();
  return true;
}

void CFilterKnownObjDlg::ShowValues() {
  for (int i = 0; i < kRangeCount; ++i) {
    const Range& r = kRanges[i];
    SetDlgItemText(r.fromEdit, PrintfText(r.format, filter_.*r.from));
    SetDlgItemText(r.toEdit, PrintfText(r.format, filter_.*r.to));
    CheckDlgButton(r.check, filter_.*r.on ? 1 : 0);
    EnableRange(i);
  }
  CheckDlgButton(kExcludeComets, filter_.excludeComets ? 1 : 0);
}

// The check box itself is left enabled, or a range once off could not be switched on again.
void CFilterKnownObjDlg::EnableRange(int index) {
  const Range& r = kRanges[index];
  for (int id : {r.fromEdit, r.toEdit, r.fromLabel, r.toLabel})
    GetDlgItem(id)->EnableWindow(filter_.*r.on != 0);
}

// Any nonzero byte counts as on and becomes 0. The numbers stay in the disabled edits.
void CFilterKnownObjDlg::OnToggle(int index) {
  std::uint8_t& on = filter_.*kRanges[index].on;
  on = on ? 0 : 1;
  EnableRange(index);
}

void CFilterKnownObjDlg::OnUnique() {
  unique_ = !unique_;
  WriteObsFlag(kKnownObjectFilterFile, unique_ ? 1 : 0);
}

void CFilterKnownObjDlg::OnUpdate() {
  // Returns before the edits are read, so filter_ keeps its old numbers as well.
  if (!target_.isOpen || !target_.isOpen()) return;
  for (const Range& r : kRanges) {
    // atof gives 0 for an empty edit or one that starts with no number. Ranges that are off are
    // read too, so their limits are kept.
    filter_.*r.from = std::atof(GetDlgItemText(r.fromEdit).c_str());
    filter_.*r.to = std::atof(GetDlgItemText(r.toEdit).c_str());
  }
  // The second save is tried only when the first succeeds; apply is called either way.
  if (SaveKnownObjectFilter(false, filter_)) SaveKnownObjectFilter(true, filter_);
  if (target_.apply) target_.apply();
}

CFilterKnownObjDlg* OpenFilterKnownObjects(std::unique_ptr<CFilterKnownObjDlg>& slot, CWnd* parent,
                                           KnownObjectFilterTarget target) {
  return OpenToolWindow(slot, ToolWindowKind::kReplace, [&] {
    // Moves target out, so the factory is good for one call only.
    return std::make_unique<CFilterKnownObjDlg>(parent, std::move(target));
  });
}
