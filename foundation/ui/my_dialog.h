#pragma once
// CMyDialog: the base of every window of the program. It gives each window the function keys,
// a place in the open-window list, a remembered placement, the appearance colours, and the
// hidden-mode rules of unattended runs.

#include <ctime>
#include <string>

#include "platform/ui/dialog.h"

struct WindowPlacement;

// Placement version words.
constexpr int kPlacementVersion = 0x1ffff;

class CMyDialog : public platform::ui::CDialog {
 public:
  CMyDialog(int placementVersion, int templateId, platform::ui::CWnd* parent);
  ~CMyDialog() override;

  bool Create(int templateId, platform::ui::CWnd* parent) override;
  bool Create() { return Create(GetTemplateId(), GetParentWindow()); }
  bool ShowWindow(int showCommand) override;
  virtual void PlaceWindow(const platform::ui::Rect& rect);
  virtual void StorePlacement();

  std::string GetPlacementFilePath(bool createFolder) const;
  void SaveWindowPlacement();
  bool LoadWindowPlacement(WindowPlacement& out) const;
  void AvoidNavigationBar(platform::ui::WindowPos* proposed);
  void PlaceBelowNavigationBar(platform::ui::WindowPos* proposed);
  void ApplyAppearance();

  bool OnInitDialog() override;
  bool PreTranslateMessage(platform::Message& message) override;
  void OnWindowPosChanging(platform::ui::WindowPos& pos) override;
  void OnWindowPosChanged(const platform::ui::WindowPos& pos) override;
  void OnSize(int type, int cx, int cy) override;
  void OnActivate(int state, platform::ui::CWnd* other, bool minimized) override;
  void OnShowWindow() override;
  void OnDestroy() override;
  bool OnHelp() override;
  // A modeless window ended by OK, Cancel or its close box is destroyed, except the windows the
  // main dialog keeps for the whole run, which are hidden.
  void EndModeless() override;

  void SetInstanceName(std::string name) { instanceName_ = std::move(name); }
  const std::string& GetInstanceName() const { return instanceName_; }
  bool IsCreated() const { return created_; }
  bool IsCurrentWindow() const { return current_; }
  void SetCurrentWindow(bool current) { current_ = current; }
  std::time_t GetCreationTime() const { return creationTime_; }
  int GetPlacementVersion() const { return placementVersion_; }
  // The window this one is opened from, its parent unless set: a window with no remembered place
  // keeps clear of it, and of the window that one was opened from, before the heads of the others.
  void SetOpener(const CMyDialog* opener) { opener_ = opener; }
  const CMyDialog* Opener() const;
  // The frame as the window manager draws it; before the manager has framed the window (it was
  // shown a moment ago, or is not shown yet), the window with the borders of the shown windows
  // the manager has framed.
  platform::ui::Rect ManagedFrameRect() const;

 private:
  void RestorePlacement();
  // No remembered placement: a free spot beside the open windows, off the image viewer.
  void PlaceInFreeSpot();
  void ForwardFunctionKey(int mainCommand);

  std::string instanceName_;
  bool placementSaved_ = false;
  bool created_ = false;
  bool current_ = false;
  std::time_t creationTime_;
  int placementVersion_;
  const CMyDialog* opener_ = nullptr;  // looked up in the open-window list before use
};

// True unless the main dialog runs hidden.
bool IsInteractive();
