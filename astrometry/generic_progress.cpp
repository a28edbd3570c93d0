#include "astrometry/generic_progress.h"

#include "foundation/run_status_port.h"
#include "platform/messages.h"

GenericProgress::GenericProgress(const RunStatusPort& status, std::string caption, int high)
    : status_(status) {
  Send(kOpen, 0);
  Send(kRangeLow, 0);
  Send(kRangeHigh, high);
  platform::SendMessage(status_.GetSafeHwnd(),
                        platform::MakeTextMessage(kMessage, std::move(caption), kCaption));
}

GenericProgress::~GenericProgress() {
  Send(kClose, 0);
}

void GenericProgress::SetPosition(int position) const {
  Send(kPosition, position);
}

bool GenericProgress::CancelRequested() const {
  return status_.IsProgressCancelled();
}

void GenericProgress::Send(int command, int value) const {
  platform::SendMessage(status_.GetSafeHwnd(),
                        platform::MakeMessage(kMessage, platform::WPARAM(command), value));
}
