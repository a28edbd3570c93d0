/*
 * Shows threshold evaluation results as a list of target size groups, a map of the selected
 * group's steps and a short key and value list. The groups are built from the given steps when the
 * dialog opens and can later be replaced from a file, compared with another file, saved or
 * exported. groups_ is the shared state behind these commands, and list rows refer to it by index,
 * so whatever replaces it must refill the list and clear the map. Selection changes reach the map
 * through a timer.
 */
#include "tracker/ui/eval_results_dlg.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/message_box.h"
#include "platform/ui/choosers.h"
#include "shell/ui/main_window_of.h"
#include "tracker/eval_results_file.h"

using namespace platform::ui;

namespace {

constexpr int kTemplate = 562;
constexpr int kPlacementVersionWord = 0x1ffff;
constexpr int kGroupList = 1145;
constexpr int kMap = 1518;
constexpr int kKeyValueList = 1544;
constexpr int kDetectionRadio = 1646;
constexpr int kTimeFactorRadio = 1647;
constexpr int kSaveCommand = 33265;
constexpr int kLoadCommand = 33266;
constexpr int kCsvCommand = 33269;
constexpr int kCompareCommand = 33270;
constexpr const char* kDatFilter = "Data Files (*.dat)|*.dat|All Files (*.*)|*.*||";
constexpr const char* kCsvFilter = "CSV files (*.csv)|*.csv|All Files (*.*)|*.*||";
constexpr int kKeyValueWidths[] = {100, 200};
constexpr const char* kNoGroupTitle = "No target size selected";

std::string TwoPlaces(double value) {
  // Large enough for the longest double: 309 digits, a sign, a point, two decimals and the
  // terminator make 314 characters.
  char text[400];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

// An empty result means that no file was chosen, and the callers then stop without changing
// anything or showing a message.
std::optional<std::string> ChooseFile(ChooserRequest::Kind kind, const char* filter) {
  ChooserRequest request;
  request.kind = kind;
  request.filter = filter;
  return Choose(request);
}

// A chosen name without the extension takes it.
std::string WithExtension(std::string path, const char* extension) {
  // The extension is appended, not swapped: with ".dat", "run.txt" becomes "run.txt.dat" and
  // "run.dat" stays as it is.
  if (std::filesystem::path(path).extension() != extension) path += extension;
  return path;
}

}  // namespace

// The steps are copied out of the span, so the caller's array need not outlive the dialog.
CEvalResultsDlg::CEvalResultsDlg(CSkyloomDlg* main, std::span<const ThresholdStepResult> steps,
                                 const EvalThresholdsSummary& summary)
    : CMyDialog(kPlacementVersionWord, kTemplate, MainWindowOf(main)),
      main_(main),
      steps_(steps.begin(), steps.end()),
      summary_(summary) {
  // Handled on a timer tick, so the map is updated after the list has worked through its row
  // changes and not once for each of them.
  AddNotifyHandler(kGroupList, LVN_ITEMCHANGED, [this] { SetTimer(kTimerSelection, 1); });
  AddNotifyHandler(kGroupList, NM_CLICK, [] {});
  AddCommandHandler(kDetectionRadio, [this] { SetMode(0); });
  AddCommandHandler(kTimeFactorRadio, [this] { SetMode(1); });
  AddCommandHandler(kSaveCommand, [this] { OnSaveResults(); });
  AddCommandHandler(kLoadCommand, [this] { OnLoadResults(); });
  AddCommandHandler(kCsvCommand, [this] { OnExportCsv(); });
  AddCommandHandler(kCompareCommand, [this] { OnCompare(); });
}

void CEvalResultsDlg::DoDataExchange() {
  BindControl(kGroupList, groupList_);
  BindControl(kMap, map_);
  BindControl(kKeyValueList, keyValueList_);
}

bool CEvalResultsDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  const struct {
    const char* name;
    int width;
  } groupColumns[] = {{"Num", 50}, {"FWHM", 60}, {"SNR", 60}, {"Mag", 60}, {"Other Mag", 90}};
  for (int i = 0; i < 5; ++i)
    groupList_.InsertColumn(i, groupColumns[i].name, groupColumns[i].width);
  keyValueList_.InsertColumn(0, "Key", kKeyValueWidths[0]);
  keyValueList_.InsertColumn(1, "Value", kKeyValueWidths[1]);
  map_.SetTitle(kNoGroupTitle);
  // The one place where steps_ is turned into groups; loading a file later replaces groups_ and
  // leaves steps_ alone.
  groups_ = GroupResults(steps_);
  FillGroupList();
  FillKeyValueList();
  // Brings the radio buttons and the map in line with the stored mode, which neither of them knows
  // yet.
  SetMode(mode_);
  return true;
}

void CEvalResultsDlg::FillGroupList() {
  groupList_.DeleteAllItems();
  for (std::size_t i = 0; i < groups_.size(); ++i) {
    const TargetSizeGroup& g = groups_[i];
    const int row = groupList_.InsertItem(static_cast<int>(i), std::to_string(i + 1));
    groupList_.SetItemText(row, 1, TwoPlaces(g.fwhm));
    groupList_.SetItemText(row, 2, TwoPlaces(g.snr));
    groupList_.SetItemText(row, 3, TwoPlaces(g.magnitude));
    groupList_.SetItemText(row, 4, OtherMagText(g));
    // ShowSelectedGroup uses this index to find the group again.
    groupList_.SetItemData(row, static_cast<std::intptr_t>(i));
  }
}

void CEvalResultsDlg::FillKeyValueList() {
  keyValueList_.DeleteAllItems();
  // A run that was never started has no times to subtract, so the list stays empty.
  if (!summary_.started) return;
  const auto add = [this](const char* key, long long value) {
    const int row = keyValueList_.InsertItem(keyValueList_.GetItemCount(), key);
    keyValueList_.SetItemText(row, 1, std::to_string(value));
  };
  add("Time Elapsed (sec)", summary_.endTime - summary_.startTime);
  add("Iterations", summary_.iterations);
  // Never narrower than the given widths, wide enough for the keys.
  keyValueList_.FitColumnsToContent();
  for (int column : {0, 1})
    keyValueList_.SetColumnWidth(
        column, std::max(keyValueList_.GetColumnWidth(column), kKeyValueWidths[column]));
}

// Needed whenever the groups change, because the map would otherwise go on showing steps of a
// group that is no longer in the list.
void CEvalResultsDlg::ClearMap() {
  map_.SetSteps({});
  map_.SetTitle(kNoGroupTitle);
  map_.Invalidate(false);
}

void CEvalResultsDlg::OnTimer(int id) {
  if (id != kTimerSelection) {
    CMyDialog::OnTimer(id);
    return;
  }
  // Makes the timer fire once for each selection change.
  KillTimer(id);
  ShowSelectedGroup();
}

void CEvalResultsDlg::ShowSelectedGroup() {
  const int row = groupList_.GetNextItem(-1, LVNI_SELECTED);
  // With nothing selected the map keeps the group it showed last.
  if (row < 0) return;
  const auto index = static_cast<std::size_t>(groupList_.GetItemData(row));
  // The groups may have been replaced between the selection change and this tick, so the index is
  // checked again.
  if (index >= groups_.size()) return;
  const TargetSizeGroup& g = groups_[index];
  map_.SetTitle(GroupTitle(g));
  map_.SetSteps(g.steps);
  map_.Invalidate(false);
}

// Mode 0 is the detection view and any other value the time factor view. The selected group stays,
// as the map is only redrawn.
void CEvalResultsDlg::SetMode(int mode) {
  mode_ = mode;
  CheckRadioButton(kDetectionRadio, kTimeFactorRadio, mode ? kTimeFactorRadio : kDetectionRadio);
  map_.SetMode(mode);
  map_.Invalidate(false);
}

void CEvalResultsDlg::OnSaveResults() {
  const auto chosen = ChooseFile(ChooserRequest::Kind::SaveFile, kDatFilter);
  if (!chosen) return;
  // Comparison values are dropped before writing, so the file holds this evaluation alone. They
  // also leave the window, and stay gone if the write then fails; cancelling the chooser keeps
  // them.
  ClearComparisons(groups_);
  FillGroupList();
  if (!SaveEvalResultsFile(WithExtension(*chosen, ".dat"), {summary_, groups_})) {
    platform::MessageBox(
        GetSafeHwnd(),
        "Export failed\r\nMake sure the data file is not currently open by another process",
        "Error", platform::MB_OK | platform::MB_ICONERROR);
    return;
  }
  platform::MessageBox(GetSafeHwnd(), "Save OK", "Info",
                       platform::MB_OK | platform::MB_ICONINFORMATION);
}

// Writes to the two outputs only after a complete read. On a cancel or an error it returns false
// with both untouched, having shown its own message for the error, so callers simply return.
bool CEvalResultsDlg::ReadChosenFile(std::vector<TargetSizeGroup>& groups,
                                     EvalThresholdsSummary& summary) {
  const auto chosen = ChooseFile(ChooserRequest::Kind::OpenFile, kDatFilter);
  if (!chosen) return false;
  EvalResultsFile file;
  const EvalResultsReadError error = LoadEvalResultsFile(*chosen, file);
  if (error != EvalResultsReadError::kNone) {
    platform::MessageBox(GetSafeHwnd(),
                         error == EvalResultsReadError::kUnsupportedVersion
                             ? "Unsupported file version"
                             : "Unable to open file",
                         "Error", platform::MB_OK | platform::MB_ICONERROR);
    return false;
  }
  groups = std::move(file.groups);
  summary = file.summary;
  return true;
}

void CEvalResultsDlg::OnLoadResults() {
  std::vector<TargetSizeGroup> groups;
  EvalThresholdsSummary summary;
  if (!ReadChosenFile(groups, summary)) return;
  // Reached only after a successful read, so a failed load leaves the current results on screen.
  groups_ = std::move(groups);
  summary_ = summary;
  FillGroupList();
  // The map still holds steps of the old groups, and the refilled list has no selection to replace
  // them.
  ClearMap();
  FillKeyValueList();
}

void CEvalResultsDlg::OnExportCsv() {
  const auto chosen = ChooseFile(ChooserRequest::Kind::SaveFile, kCsvFilter);
  if (!chosen) return;
  // Unlike saving, this passes the groups as they are, with the values of a comparison still in
  // them.
  if (!WriteEvalResultsCsv(WithExtension(*chosen, ".csv"), groups_)) {
    platform::MessageBox(
        GetSafeHwnd(),
        "Export failed\r\nMake sure the CSV file is not currently open by another process", "Error",
        platform::MB_OK | platform::MB_ICONERROR);
    return;
  }
  platform::MessageBox(GetSafeHwnd(), "Export OK", "Info",
                       platform::MB_OK | platform::MB_ICONINFORMATION);
}

void CEvalResultsDlg::OnCompare() {
  std::vector<TargetSizeGroup> others;
  // The reader fills a summary as well, but a comparison concerns just the groups, so the key and
  // value list keeps the current run.
  EvalThresholdsSummary ignored;
  if (!ReadChosenFile(others, ignored)) return;
  // The groups of this dialog stay and take on the comparison values, which the refilled list
  // shows in its last column.
  CompareGroups(groups_, others);
  FillGroupList();
  ClearMap();
}
