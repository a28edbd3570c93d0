#pragma once
// What an automatic run leaves in its output folder, and the two readers other parts use.

#include <string>
#include <string_view>

class CAutoRunDlg;
class CSkyloomDlg;

// The first image's folder with "_o" appended; created when missing. Always true.
bool CreateOutputDirectory(CAutoRunDlg& dlg);
bool CleanOutputDirectory(CAutoRunDlg& dlg);
bool CreateTrackDirectory(CAutoRunDlg& dlg, bool cm);
// False after the line that names the list file that could not be saved (to standard error
// too in a command-line run).
bool SaveTracks(CAutoRunDlg& dlg);
// Blocks until the observations of the best tracks are in the observation list; false when
// none could be made (no images, no observation list).
bool CreateObservations(CAutoRunDlg& dlg);
int GetNumTracksAvailable(CAutoRunDlg& dlg);
// Each false, after its line in the log, when its file could not be written.
bool SaveDoneFile(CAutoRunDlg& dlg);
bool SaveDoneCmFile(CAutoRunDlg& dlg);
bool SaveStackZeroMotion(CAutoRunDlg& dlg);
// True, with nothing written, outside a run or without ephemeris points.
bool SaveDatasetEphemerides(CAutoRunDlg& dlg);
// True, with nothing copied, when there is no observation file.
bool CopyObsFileToOutputDirectory(CAutoRunDlg& dlg);
// outcome 0 no file (continue), 1 failure, 2 orbit computation started (wait).
void LoadObsFile(CAutoRunDlg& dlg, const std::string& path, int& outcome);
// The OBSERVER of the done.txt of the dataset the dataset navigator has selected; false without
// one (skyloom_wnd_dataset_navigator.cpp).
bool ReadDoneFileObserver(CSkyloomDlg& main, std::string& observer);
void RestoreDatasetEphemerides(CSkyloomDlg& main, std::string_view trackFilePath);
