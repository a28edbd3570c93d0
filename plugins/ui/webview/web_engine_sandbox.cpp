/*
 * Decides from the effective user id and two environment variables whether the web engine can
 * start here, and words the refusal for the user.
 */
#include "plugins/ui/webview/web_engine_sandbox.h"

#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace {

bool SandboxTurnedOff() {
  const char* disable = std::getenv("QTWEBENGINE_DISABLE_SANDBOX");
  // Unset, empty and "0" all leave the sandbox on; "1" turns it off without a look at the flags.
  if (disable && *disable && std::string_view(disable) != "0") return true;
  const char* flags = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS");
  return flags && std::string_view(flags).find("--no-sandbox") != std::string_view::npos;
}

}  // namespace

std::string WebEngineStartRefusal() {
  if (geteuid() != 0 || SandboxTurnedOff()) return {};
  return "Plug-in pages cannot open while Varnu runs as root: the web engine that shows them "
         "will not run as root with its sandbox on. Run Varnu as an ordinary user, or start it "
         "with QTWEBENGINE_DISABLE_SANDBOX=1 set to show plug-in pages without that sandbox.";
}
