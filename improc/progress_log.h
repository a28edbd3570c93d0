#pragma once
// A line of an engine for the main dialog's progress log, sent and waited for.

#include <string>

class CSkyloomDlg;

constexpr int kEngineLogKind = 32;

void SendProgressLog(const CSkyloomDlg& main, std::string text, int kind = kEngineLogKind);
// The same without waiting, for threads the main thread may be waiting for.
void PostProgressLog(const CSkyloomDlg& main, std::string text, int kind = kEngineLogKind);

// A line for the plate-solve progress window, sent and waited for.
void SendPlateSolveLog(const CSkyloomDlg& main, std::string text);
