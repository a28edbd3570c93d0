#pragma once
// CPlotSatListDlg: the "Satellite List" window (template 815) with the satellites of a lookup
// of the satellite plot, and its list CMyListCtrlPlotSatList (context menu 817), whose
// commands hand the selected entries to the TLE propagator.

#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "foundation/ui/resizing_dialog.h"
#include "satellites/sat_entry.h"
#include "satellites/tle_propagator_port.h"
#include "satellites/ui/sat_entry_list_ctrl.h"

class CPlotSatListDlg;

constexpr int kPlotSatListTemplate = 815;
constexpr int kPlotSatListPlacementVersion = 0x20000;
constexpr int kPlotSatListList = 1920;

// The windows the satellite windows hand entries to, reached through the main window.
struct SatListLinks {
  // The TLE propagator, opened when it is closed; null when it cannot be.
  std::function<TlePropagatorPort*()> openTlePropagator;
  // The satellite plot's track query; unset while no satellite plot window is open.
  std::function<void()> startPlotTrackQuery;
};

class CMyListCtrlPlotSatList : public CSatEntryListCtrl {
 public:
  CMyListCtrlPlotSatList();
  void SetOwnerWindow(CPlotSatListDlg* owner) { owner_ = owner; }

 private:
  CPlotSatListDlg* owner_ = nullptr;
};

class CPlotSatListDlg : public CResizingDialog {
 public:
  CPlotSatListDlg(SatListLinks links, platform::ui::CWnd* parent);
  ~CPlotSatListDlg() override;

  void DoDataExchange() override;
  bool OnInitDialog() override;

  // The window's list emptied, a copy of every result kept and one row each.
  void ShowSatelliteList(std::span<const SatEntry> results);
  // A row for an entry of the window's list; the entry keeps its row number.
  void AddEntry(SatEntry& entry);
  // A context command of the list (33945, 33962, 33963, 33964).
  void HandToPropagator(int command);

  const std::vector<std::unique_ptr<SatEntry>>& Entries() const { return entries_; }
  CMyListCtrlPlotSatList& List() { return list_; }

 private:
  SatListLinks links_;
  std::vector<std::unique_ptr<SatEntry>> entries_;  // the rows point at them
  CMyListCtrlPlotSatList list_;
};
