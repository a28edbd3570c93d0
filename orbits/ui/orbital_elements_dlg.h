#pragma once
// COrbitalElementsDlg: the "Orbital Elements" window (template 576, menu 579). It shows the
// records of one element file with its comet companion, deletes records and writes the file
// back or a copy of it.

#include <string>
#include <vector>

#include "foundation/ui/base_dialog.h"
#include "orbits/element_file_entries.h"
#include "orbits/ui/my_orbital_element_list_ctrl.h"

class COrbitalElementsDlg : public CBaseDialog {
 public:
  static constexpr int kTemplate = 576;
  static constexpr int kPlacementVersionWord = 0x20001;

  explicit COrbitalElementsDlg(platform::ui::CWnd* parent);
  ~COrbitalElementsDlg() override;

  void DoDataExchange() override;
  bool OnInitDialog() override;

  void ShowFile(std::string_view path, int kind);
  void DeleteSelected();
  void Save();
  void SaveCopyAs();

  CMyOrbitalElementListCtrl& List() { return list_; }
  const std::vector<ElementEntry>& Entries() const { return entries_; }

 private:
  void FillList();
  bool WriteEntries(const std::string& path, const std::string& cometPath);

  CMyOrbitalElementListCtrl list_;
  std::vector<ElementEntry> entries_;
  std::string path_;
  int kind_ = -1;
};
