// CPU-only or OpenCL processing, the device, the threads, the kernels' memory model, the self-test.
#include "resources/dialog_list.h"

namespace resources::dialogs {

using namespace platform::ui;

const DialogTemplate& OpenCLChooser() {
  static const DialogTemplate t{
      130,
      "GPU Acceleration",
      820,
      540,
      DS_RESIZABLE,
      {
          {ControlKind::Group, 1684, "CPU-only Mode", At(10, 8, 800, 62)},
          {ControlKind::Static, 1495,
           "Number of threads to use during stacking operations:", At(24, 36, 420, 22)},
          {ControlKind::ComboList, 1361, "", At(450, 32, 90, 26)},
          {ControlKind::Group, 1685, "GPU Acceleration", At(10, 80, 800, 306)},
          {ControlKind::Check, 1204, "Enable GPU acceleration", At(24, 104, 500, 22)},
          {ControlKind::Check, 1356,
           "Use register memory (faster, but may not be supported by all GPU cards)",
           At(24, 130, 770, 22)},
          {ControlKind::Check, 1357,
           "Use GPU for calibration and alignment (may not supported by all GPU cards)",
           At(24, 156, 770, 22)},
          {ControlKind::Static, 1418, "Choose a GPU from the list below:", At(24, 186, 500, 22)},
          {ControlKind::ComboList, 1417, "", At(24, 210, 770, 26)},
          {ControlKind::Static, 1689,
           "This device is the processor itself: the tracker runs much slower on it than in "
           "CPU-only mode.",
           At(24, 242, 770, 22)},
          {ControlKind::Static, 1686,
           "NOTE: If the application unexpectedly quits when enabling GPU acceleration, it is "
           "likely due to having both Intel and NVIDIA/AMD GPU drivers present.",
           At(24, 274, 770, 46)},
          {ControlKind::Static, 1687,
           "This can be resolved by disabling the Intel UHD graphics driver.  Please refer to "
           "the User Guide for more details.",
           At(24, 326, 770, 46)},
          {ControlKind::RichEdit, 1376, "", At(10, 394, 800, 98), CS_MULTILINE | CS_READONLY},
          {ControlKind::Button, 1503, "Test Device", At(10, 502, 110, 28)},
          {ControlKind::Static, 1681,
           "Note: Changing these settings may require a restart of the application.",
           At(130, 506, 480, 22)},
          {ControlKind::Button, 1041, "Cancel", At(620, 502, 90, 28)},
          {ControlKind::DefaultButton, 1002, "OK", At(720, 502, 90, 28)},
      },
  };
  return t;
}

}  // namespace resources::dialogs
