#include "shell/skyloom_dlg.h"

#include "plugins/plugin_waiter.h"

void CSkyloomDlg::WakePluginWaiters() const {
  for (const std::shared_ptr<PluginWaiter>& waiter : pluginWaiters) waiter->Wake();
}

void CSkyloomDlg::EndScriptStage(bool ok) {
  scriptStageOutcome = ok ? 1 : 2;
  WakePluginWaiters();
}
