#include "astrometry/generic_progress.h"

#include "platform/messages.h"
#include "shell/main_dialog_window.h"
#include "shell/main_window_port.h"

namespace {

constexpr unsigned kProgressMessage = 32802;
enum Command { kOpen = 0, kRangeLow = 1, kRangeHigh = 2, kCaption = 3, kPosition = 4, kClose = 5 };

}  // namespace

GenericProgress::GenericProgress(const CSkyloomDlg& main, std::string caption, int high)
    : main_(main) {
  Send(kOpen, 0);
  Send(kRangeLow, 0);
  Send(kRangeHigh, high);
  platform::SendMessage(shell::MainWindowHandle(main_),
                        platform::MakeTextMessage(kProgressMessage, std::move(caption), kCaption));
}

GenericProgress::~GenericProgress() {
  Send(kClose, 0);
}

void GenericProgress::SetPosition(int position) const {
  Send(kPosition, position);
}

bool GenericProgress::CancelRequested() const {
  const MainWindowPort* window = shell::MainWindow(main_);
  return window && window->IsProgressCancelled();
}

void GenericProgress::Send(int command, int value) const {
  platform::SendMessage(shell::MainWindowHandle(main_),
                        platform::MakeMessage(kProgressMessage, platform::WPARAM(command), value));
}
