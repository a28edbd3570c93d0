#include "orbits/ui/orbital_elements_dlg.h"

#include <algorithm>

#include "foundation/paths.h"
#include "platform/message_box.h"
#include "platform/ui/choosers.h"

using namespace platform::ui;

namespace {

constexpr int kList = 1544, kSave = 57603, kSaveCopy = 33503, kDelete = 33309;
constexpr unsigned kMsgDeleteKey = 32829;

struct Column {
  const char* title;
  int width;
};
constexpr Column kColumns[] = {{"Item", 50},
                               {"Number", 70},
                               {"Name", 130},
                               {"H", 60},
                               {"G", 60},
                               {"Epoch", 80},
                               {"(M) MeanAnomaly", 110},
                               {"(w) ArgPeri", 80},
                               {"(N) LonNode", 80},
                               {"(i) Incl", 80},
                               {"(e) Ecc", 80},
                               {"(n) MeanMotion", 110},
                               {"(a) SemiAxis", 80}};

}  // namespace

COrbitalElementsDlg::COrbitalElementsDlg(CWnd* parent)
    : CBaseDialog(kPlacementVersionWord, kTemplate, parent) {
  AddCommandHandler(kSave, [this] { Save(); });
  AddCommandHandler(kSaveCopy, [this] { SaveCopyAs(); });
  AddCommandHandler(kDelete, [this] { DeleteSelected(); });
  AddMessageHandler(kMsgDeleteKey, [this](platform::Message& m) -> platform::LRESULT {
    if (m.wParam == 0) DeleteSelected();
    return 0;
  });
}

COrbitalElementsDlg::~COrbitalElementsDlg() = default;

void COrbitalElementsDlg::DoDataExchange() {
  BindControl(kList, list_);
}

bool COrbitalElementsDlg::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  int c = 0;
  for (const Column& column : kColumns) list_.InsertColumn(c++, column.title, column.width);
  list_.SetOwnerWindow(this);
  AddAnchor(kList, 0, 0, 100, 100);
  return true;
}

void COrbitalElementsDlg::ShowFile(std::string_view path, int kind) {
  SetWindowText("Orbital Elements");
  entries_.clear();
  path_ = std::string(path);
  kind_ = kind;
  if (!LoadElementEntries(path_, kind, ElementLoadMode::kMain, entries_))
    platform::MessageBox(GetSafeHwnd(), "Unable to open file for reading", "Error",
                         platform::MB_OK);
  const std::string companion = ElementCompanionFile(DataFolder(), kind);
  if (!companion.empty())
    LoadElementEntries(companion, kind, ElementLoadMode::kCompanion, entries_);
  SetWindowText(ElementFileTitle(kind));
  FillList();
}

void COrbitalElementsDlg::FillList() {
  list_.DeleteAllItems();
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    OrbitRecord& record = entries_[i].record;
    record.displayFlags = (record.displayFlags & 0xff000000u) | ((i + 1) & 0x00ffffffu);
    const std::vector<std::string> cells = ElementEntryCells(entries_[i], static_cast<int>(i + 1));
    const int row = list_.InsertItem(static_cast<int>(i), cells[0]);
    list_.SetItemData(row, static_cast<std::intptr_t>(i));
    for (std::size_t column = 1; column < cells.size(); ++column)
      list_.SetItemText(row, static_cast<int>(column), cells[column]);
  }
}

void COrbitalElementsDlg::DeleteSelected() {
  std::vector<bool> marked(entries_.size(), false);
  for (int row : list_.SelectedRows()) {
    const auto index = static_cast<std::size_t>(list_.GetItemData(row));
    if (index < marked.size()) marked[index] = true;
  }
  std::vector<ElementEntry> kept;
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (!marked[i]) kept.push_back(std::move(entries_[i]));
  entries_ = std::move(kept);
  FillList();
}

bool COrbitalElementsDlg::WriteEntries(const std::string& path, const std::string& cometPath) {
  if (const auto error = SaveElementEntries(entries_, path, cometPath)) {
    platform::MessageBox(GetSafeHwnd(), *error, "Error", platform::MB_OK);
    return false;
  }
  return true;
}

void COrbitalElementsDlg::Save() {
  // The shown file's own companion, also after a copy was saved elsewhere.
  if (!WriteEntries(path_, ElementCompanionFile(DataFolder(), kind_))) return;
  platform::MessageBox(GetSafeHwnd(),
                       "File saved OK\r\nYou will need to restart the application to load changes.",
                       "Info", platform::MB_OK);
}

void COrbitalElementsDlg::SaveCopyAs() {
  ChooserRequest request;
  request.kind = ChooserRequest::Kind::SaveFile;
  request.filter = "Text Files (*.txt)|*.txt|All Files (*.*)|*.*||";
  const std::optional<std::string> chosen = Choose(request);
  if (!chosen) return;
  const std::string path = ElementCopyPath(*chosen);
  WriteEntries(path, path + ".COMET");
}
