#pragma once
// What the runs ask of the express-mode window while its chain drives them. Any thread.

#include "platform/messages.h"

// Message 32812 to the express-mode window: wParam 0 next step, 1 reload from the text's
// folder, 2 finish.
constexpr unsigned MSG_EXPRESS_STEP = 32812;

class ExpressModePort {
 public:
  virtual ~ExpressModePort() = default;
  virtual platform::WindowHandle Handle() const = 0;
  // The chain is at a step from 1 to 12.
  virtual bool ChainInStep() const = 0;
  // Start/Cancel was pressed while the chain ran; cleared by the next 32812.
  virtual bool AbortRequested() const = 0;
};
