#include "review/ui/auto_run_outputs.h"

bool CreateOutputDirectory(CAutoRunDlg&) {
  return true;
}
bool CleanOutputDirectory(CAutoRunDlg&) {
  return true;
}
bool CreateTrackDirectory(CAutoRunDlg&, bool) {
  return true;
}
bool SaveTracks(CAutoRunDlg&) {
  return true;
}
void CreateObservations(CAutoRunDlg&) {}
int GetNumTracksAvailable(CAutoRunDlg&) {
  return 0;
}
void SaveDoneFile(CAutoRunDlg&) {}
void SaveDoneCmFile(CAutoRunDlg&) {}
void SaveStackZeroMotion(CAutoRunDlg&) {}
void SaveDatasetEphemerides(CAutoRunDlg&) {}
void CopyObsFileToOutputDirectory(CAutoRunDlg&) {}
void LoadObsFile(CAutoRunDlg&, const std::string&, int& outcome) {
  outcome = 0;
}
bool ReadDoneFileObserver(CSkyloomDlg&, std::string&) {
  return false;
}
void RestoreDatasetEphemerides(CSkyloomDlg&, std::string_view) {}
