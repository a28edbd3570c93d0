#pragma once
// The members a COBS submission proposes from a comet measurement, its comet name and the ICQ
// choices, as the scripts' submission table takes them.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "comets/comet_icq_settings.h"
#include "photometry/comet_icq.h"

// "C/2019 Y4 (ATLAS)" -> "C/2019 Y4": cut before the first "(" after a blank, then trimmed.
std::string CobsCometName(std::string_view name);
// The coma diameter in arcminutes as the service takes it.
std::string CobsComaDiameterText(double arcmin);

// Every member but "submit_mode", by name.
std::vector<std::pair<std::string, std::string>> CobsDefaultsFromMeasurement(
    const IcqLineInputs& measured, std::string_view cometName, const CometIcqSettings& icq);
