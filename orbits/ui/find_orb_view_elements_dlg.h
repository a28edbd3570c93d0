#pragma once
// CFindOrbViewElementsDlg: the "Heliocentric Elements" window (template 898, menu 900). It
// holds one set of elements, typed or copied from a fitted orbit, and asks for the object's
// ephemeris at the times of the image set, the planner, the viewer or photometry sets.

#include "foundation/ui/my_dialog.h"
#include "orbits/ui/ephemeris_links.h"
#include "orbits/view_elements_record.h"

constexpr int kFindOrbViewElementsTemplate = 898;
constexpr int kFindOrbViewElementsPlacementVersion = 0x1FFFF;

class CFindOrbViewElementsDlg : public CMyDialog {
 public:
  CFindOrbViewElementsDlg(EphemerisLinks links, platform::ui::CWnd* parent);
  ~CFindOrbViewElementsDlg() override;

  bool OnInitDialog() override;

  // The record into the controls.
  void Show();
  // The controls into the record, which is then written to the settings file.
  void Store();
  // A fitted orbit's elements, shown and stored.
  void SetElements(const ViewElementsRecord& record);

  void AttachToDataset();
  void AttachToSessionPlanner();
  void AttachToImageViewer();
  void AttachToPhotometry();

  const ViewElementsRecord& Record() const { return record_; }

 private:
  void RegisterCommands();
  void ErrorBox(const char* text);
  void StartEphemeris(std::int32_t kind, PlannerTimeRange range = {});

  EphemerisLinks links_;
  ViewElementsRecord record_;
};
