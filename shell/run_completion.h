#pragma once
// The stage threads of a run's completion chain.

class CSkyloomDlg;

void StartFinishThread(CSkyloomDlg& main);
void MergeStageThreadProc(CSkyloomDlg& main);
void TrackStageThreadProc(CSkyloomDlg& main);
void NodeResultThreadProc(CSkyloomDlg& main);
void FinishRunThreadProc(CSkyloomDlg& main);
// Tracks from the first frame's detections, best first and reduced (run modes 3, 4 and 15).
void CreateTracks(CSkyloomDlg& main);
