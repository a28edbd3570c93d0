#pragma once
// The one main dialog of the process, for code that reaches it without its class.

class CSkyloomDlg;

// Set by its constructor.
CSkyloomDlg* GetMainDialog();
