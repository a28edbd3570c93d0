#pragma once
// Appearance: the colour scheme and font sizes held by the main dialog, and how they reach
// the edit, rich-edit and list controls of every window.

#include <functional>

#include "platform/ui/win_types.h"

struct AppearanceSettings;

namespace platform::ui {
class CWnd;
}

class Appearance {
 public:
  using COLORREF = platform::ui::COLORREF;

  // What a change asks of the program once the settings hold it.
  struct ChangeHooks {
    std::function<void()> rethemeOpenWindows;  // ApplyAppearance of every open window
    std::function<void()> updateMenuChecks;
  };

  // The settings are owned by the main dialog and outlive this object.
  explicit Appearance(AppearanceSettings& settings);

  AppearanceSettings& Settings() const { return *settings_; }

  // The brush is the solid background colour of the scheme current at its creation.
  void CreateBackgroundBrush();
  COLORREF BackgroundBrush() const { return brush_; }
  COLORREF EditTextColor() const;
  COLORREF EditBkColor() const;

  // Only the two list bases are treated; any other window is left alone.
  void ApplyToList(platform::ui::CWnd* list) const;
  static void ApplyToList(platform::ui::CWnd* list, const AppearanceSettings& settings);
  void ApplyToEdit(platform::ui::CWnd* edit) const;

  bool Save() const;
  void SetColorScheme(int scheme, const ChangeHooks& hooks);
  // Re-themes every open window, saves and updates the menu check marks.
  void Retheme(const ChangeHooks& hooks) const;

 private:
  AppearanceSettings* settings_;
  COLORREF brush_ = 0;
};

// Mode 0: the list treatment; 1: background, text colour and (multi-line) text-box font size of
// a rich-edit control; 2: repaint only.
void ApplyRichEditAppearance(platform::ui::CWnd* control, int mode,
                             const AppearanceSettings& settings);
