#pragma once
// A line of an engine for the main dialog's progress log, sent and waited for.

#include <string>

class CSkyloomDlg;
class RunStatusPort;

constexpr int kEngineLogKind = 32;
// A failure: where nobody watches the screen it goes to standard error as well.
constexpr int kLogBitFailure = 0x40;

void SendProgressLog(const RunStatusPort& status, std::string text, int kind = kEngineLogKind);
// The same without waiting, for threads the main thread may be waiting for.
void PostProgressLog(const RunStatusPort& status, std::string text, int kind = kEngineLogKind);

// A line for the plate-solve progress window, sent and waited for.
void SendPlateSolveLog(const RunStatusPort& status, std::string text);

// The same for callers that hold the main dialog by name only; defined in shell/.
void SendProgressLog(const CSkyloomDlg& main, std::string text, int kind = kEngineLogKind);
void PostProgressLog(const CSkyloomDlg& main, std::string text, int kind = kEngineLogKind);
void SendPlateSolveLog(const CSkyloomDlg& main, std::string text);
