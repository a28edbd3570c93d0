#pragma once
// How the main window opens a tool window held in one of its slots. Replace deletes an open
// window (which saves its placement) and builds a new one; replace-or-close does the same, or
// only closes with open = false; single builds once and shows the same window on every call,
// and single-raised also brings it to the front when the program runs interactively.

#include <memory>

#include "foundation/ui/my_dialog.h"

enum class ToolWindowKind { kReplace, kReplaceOrClose, kSingle, kSingleRaised };

// Restores, shows, brings to the top and activates a window.
void RaiseToolWindow(CMyDialog& window);

// build() returns the window object; the opener creates it modeless and shows it. Returns the
// window in the slot, null when it was only closed. The slot is an owning pointer.
template <class Slot, class Build>
auto* OpenToolWindow(Slot& slot, ToolWindowKind kind, Build build, bool open = true) {
  const bool single = kind == ToolWindowKind::kSingle || kind == ToolWindowKind::kSingleRaised;
  // A window its user closed is gone; the object left in the slot is built again.
  if (!single || (slot && !slot->IsWindow())) slot.reset();
  if (!single && !open) return decltype(slot.get()){};
  if (!slot) {
    slot = build();
    slot->Create();
  }
  slot->ShowWindow(platform::ui::SW_SHOW);
  if (kind == ToolWindowKind::kSingleRaised && IsInteractive()) RaiseToolWindow(*slot);
  return slot.get();
}
