#pragma once
// For test doubles of the main window: the generic progress window's messages as they arrive,
// with Cancel clicked once the position was set cancelAfter times.

#include <string>
#include <vector>

#include "astrometry/generic_progress.h"
#include "platform/messages.h"

namespace varnu::test {

struct ProgressWindowRecord {
  static constexpr unsigned kProgressMessage = GenericProgress::kMessage;
  static constexpr int kPositionCommand = GenericProgress::kPosition;
  struct Step {
    int command;
    platform::LPARAM value;
    std::string text;
  };

  void Take(const platform::Message& m) {
    if (m.id != kProgressMessage) return;
    steps.push_back({static_cast<int>(m.wParam), m.lParam, m.text.value_or("")});
    if (m.wParam == kPositionCommand) ++positions;
  }
  bool CancelClicked() const { return cancelAfter >= 0 && positions >= cancelAfter; }

  std::vector<Step> steps;
  int positions = 0;
  int cancelAfter = -1;
};

}  // namespace varnu::test
