#pragma once
// The main dialog's choice of processor, for the compute device.

class CSkyloomDlg;

namespace shell {

// True for the processor; threads then holds its thread count.
bool UseCpuOnly(const CSkyloomDlg& main, int& threads);
int OpenClDeviceIndex(const CSkyloomDlg& main);
bool IsComputeNode(const CSkyloomDlg& main);
int NodeDevice(const CSkyloomDlg& main);

}  // namespace shell
