#pragma once
// Find_Orb's element text as one line of key=[value] fields: "reg:" for an orbit with a mean
// anomaly, "cmt:" otherwise.

#include <optional>
#include <string>
#include <string_view>

// Nothing when the file cannot be opened; lines that give nothing leave their values at 0
// (G at 0.15).
std::optional<std::string> ReadFindOrbElementsText(std::string_view path);
