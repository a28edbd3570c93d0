#pragma once
// The main dialog's known-object database, for engines that query it.

class CSkyloomDlg;
class MPCORB;

namespace shell {

// Made on first use.
MPCORB& Mpcorb(CSkyloomDlg& main);

}  // namespace shell
