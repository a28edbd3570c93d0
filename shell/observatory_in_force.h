#pragma once
// The observatory in force as the main dialog's current image set makes it; without a main
// dialog the active one of the list.

#include <optional>
#include <string>
#include <string_view>

struct Observatory;

// The source of the settings files' observatory: the main dialog's image set, else the active
// one of the list.
int MainDialogObservatoryId();

namespace shell {

// The unique id the image set names, or -1.
int GetDatasetObservatoryId();
bool GetActiveObservatory(Observatory& out);
bool GetActiveObservatoryCode(std::string& out);
bool GetActiveObservatoryLabel(std::u16string& out);
// As the engine's selection, and then tells the main dialog.
bool SelectActiveObservatory(int uniqueId, std::optional<std::string_view> code,
                             std::optional<std::u16string_view> label);

}  // namespace shell
