#pragma once
// The active observatory and the timing of the loaded set, as the main dialog holds them.

class CSkyloomDlg;
struct DatasetObservatoryChoice;
struct FitsScaleOptions;
struct Observatory;
struct ObservationTiming;

namespace shell {

// Null when no observatory is active.
const Observatory* ActiveObservatory(const CSkyloomDlg& main);
ObservationTiming ActiveTiming(const CSkyloomDlg& main);
FitsScaleOptions ActiveScaleOptions(const CSkyloomDlg& main);
// The observatory the current image set names.
const DatasetObservatoryChoice& DatasetObservatory(const CSkyloomDlg& main);
bool IsStackedSet(const CSkyloomDlg& main);

}  // namespace shell
