// Test entry: a QApplication on the offscreen platform, so window tests and engine tests share
// one executable per folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "foundation/obs_data_path.h"
#include "platform/ui/app_dispatcher.h"
#include "platform/ui/qt_message_box.h"
#include "reports/active_observatory.h"
#include "shell/ui/skyloom_app.h"

namespace {

// The python oracles' astropy reads its settings from here: no downloads (its Earth
// orientation tables come from the copy it ships), so that no test reaches the internet.
class OfflineOracleConfig {
 public:
  OfflineOracleConfig()
      : folder_(std::filesystem::temp_directory_path() /
                ("varnu-test-config-" + std::to_string(getpid()))) {
    std::error_code error;
    std::filesystem::create_directories(folder_ / "astropy", error);
    std::ofstream(folder_ / "astropy" / "astropy.cfg") << "[utils.data]\n"
                                                          "allow_internet = False\n"
                                                          "[utils.iers.iers]\n"
                                                          "auto_download = False\n"
                                                          "iers_degraded_accuracy = warn\n";
    setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
  }
  ~OfflineOracleConfig() {
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
  }
  OfflineOracleConfig(const OfflineOracleConfig&) = delete;
  OfflineOracleConfig& operator=(const OfflineOracleConfig&) = delete;

 private:
  std::filesystem::path folder_;
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // As the program before its main dialog exists.
  SetObservatoryIdSource(&ListObservatoryId);
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const OfflineOracleConfig oracleConfig;
  QApplication app(argc, argv);
  // The application took the machine's locale; the program sets its own before it starts.
  SetProgramLocale();
  platform::ui::AppDispatcher dispatcher;
  return RUN_ALL_TESTS();
}
