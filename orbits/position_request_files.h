#pragma once
// One sandbox's inputs of the precise known-object position pass: the ephemeris request for the
// site and this instance's share of the candidates; the result of an earlier pass removed.

#include <span>
#include <string_view>

#include "foundation/orbit_record.h"
#include "platform/messages.h"
#include "reports/observatory.h"

// observatory: the active one, null without one. The refusals are shown in boxes captioned
// "Error" owned by owner; false after them.
bool WritePositionRequestFiles(platform::WindowHandle owner, std::string_view sandbox,
                               const Observatory* observatory, double julianDate,
                               std::span<const OrbitRecord* const> candidates, int instanceCount,
                               int instanceIndex);

// Removes the sandbox's 000-orb-pos-result.dat, so that a failed run leaves no old result.
void DeletePositionResult(std::string_view sandbox);
