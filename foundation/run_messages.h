#pragma once
// The message ids that runs post to the main dialog, and the progress log's line kinds.

// Messages of the run to the main dialog.
constexpr unsigned MSG_VIEW_TRACKS = 32770;
constexpr unsigned MSG_RUN_FINISHED = 32771;
constexpr unsigned MSG_STACKING_COMPLETE = 32772;
// A synthetic tracker run handed to the cluster status window.
constexpr unsigned MSG_CLUSTER_RUN = 32784;
constexpr unsigned MSG_PROGRESS_LOG = 32793;
constexpr unsigned MSG_PLATE_SOLVE_LOG = 32811;
constexpr unsigned MSG_RESET_RUN = 32827;
// Of this program: the run thread has ended, however its run ended.
constexpr unsigned MSG_RUN_THREAD_ENDED = 0x8000 + 0x3F02;
// Of this program (WM_APP + 0x3F01): run mode 5 on the main dialog's injection record.
constexpr unsigned MSG_START_TARGET_INJECTION = 0x8000 + 0x3F01;

// Line kinds of the progress log.
constexpr int kLogKindClose = 5;
constexpr int kLogKindRepeatable = 7;
constexpr int kLogBitToFront = 0x10;
constexpr int kLogBitStamp = 0x20;
