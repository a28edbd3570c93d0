#pragma once
// The known-object position request of a match on the loaded set: the first frame's plate,
// size and time, the last frame's exposure, the active observatory and the settings' values.

#include <memory>

#include "orbits/position_request.h"
#include "platform/messages.h"

class MPCORB;
class ObservatoryPort;
class RunFramesPort;
class RunStatusPort;

namespace review {

// None without a first frame.
std::unique_ptr<PositionRequest> FirstFrameMatchRequest(const RunFramesPort& frames,
                                                        const ObservatoryPort& observatory,
                                                        platform::WindowHandle notify);

// The database reports to notify from now on: it loads when it holds no orbits (its end comes
// by message; in an automatic run the custom element file stands in for a missing MPCORB.DAT),
// else the positions are requested at once.
void StartFirstFrameMatch(MPCORB& database, const RunFramesPort& frames,
                          const ObservatoryPort& observatory, const RunStatusPort& status,
                          platform::WindowHandle notify);

}  // namespace review
