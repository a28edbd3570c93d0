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
bool SaveTracks(CAutoRunDlg& dlg);
// Blocks until the observations of the best tracks are in the observation list.
void CreateObservations(CAutoRunDlg& dlg);
int GetNumTracksAvailable(CAutoRunDlg& dlg);
void SaveDoneFile(CAutoRunDlg& dlg);
void SaveDoneCmFile(CAutoRunDlg& dlg);
void SaveStackZeroMotion(CAutoRunDlg& dlg);
void SaveDatasetEphemerides(CAutoRunDlg& dlg);
void CopyObsFileToOutputDirectory(CAutoRunDlg& dlg);
// outcome 0 no file (continue), 1 failure, 2 orbit computation started (wait).
void LoadObsFile(CAutoRunDlg& dlg, const std::string& path, int& outcome);
bool ReadDoneFileObserver(CSkyloomDlg& main, std::string& observer);
void RestoreDatasetEphemerides(CSkyloomDlg& main, std::string_view trackFilePath);
