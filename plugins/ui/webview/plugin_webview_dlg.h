#pragma once
// CPluginWebviewDlg: a component's page (template 863) in an embedded web view, and the page
// bridge: the page's window.vr.emit raises events for the component's Lua handlers, which run on
// a thread of the window; Lua's ui_emit reaches the page's window.vr.on listeners.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "foundation/ui/my_dialog.h"
#include "plugins/plugin_registry.h"

class QWebEngineView;
class QWebEngineProfile;
class PluginPageBridge;

struct UiEvent {
  std::string name;
  std::string payload;
};

class CPluginWebviewDlg : public CMyDialog, public PluginWindow {
 public:
  static constexpr int kPlacementVersion = 0x1ffff;
  static constexpr int kTemplate = 863;
  static constexpr int kHost = 1970;

  // owner: the window it belongs to (kept above it by the window manager), none in tests.
  CPluginWebviewDlg(PluginComponent& component, int gui, std::string placementKey,
                    CWnd* owner = nullptr);
  ~CPluginWebviewDlg() override;

  // PluginWindow
  int GuiNumber() const override { return gui_; }
  PluginComponent* Component() const override { return &component_; }
  void EnqueueUiEvent(std::string name, std::string payload) override;
  void Open(std::string_view title) override;

  bool OnInitDialog() override;
  void OnSize(int type, int cx, int cy) override;
  void OnDestroy() override;

  // What the bindings do; DomGet and DomSet wait for the window's thread, so from that thread
  // they do nothing.
  std::string DomGet(const std::string& selector, const std::string& property);
  void DomSet(const std::string& selector, const std::string& property, const std::string& value);
  void PostUiEmit(const std::string& event, const std::string& payload);
  // A page message as the bridge received it (JSON text) from the page at url.
  void OnPageMessage(const std::string& json, const std::string& url);
  // Whether a page at url may talk to the component: a page address of a file below its ui/
  // folder.
  bool IsOwnPage(const std::string& url) const;
  // Whether the view may go to url: a page address of a file below the plug-in's folder.
  bool MayNavigate(const std::string& url) const;
  // A request or navigation of the page that was blocked, in the order they came; the first
  // kRefusedKept are kept.
  static constexpr size_t kRefusedKept = 256;
  void OnRefused(const std::string& url);
  const std::vector<std::string>& Refused() const { return refused_; }
  QWebEngineView* View() const { return view_; }
  bool PageLoaded() const { return loaded_; }

 private:
  struct Shared;
  void Close();
  std::string PluginFolder() const;
  std::string RunScript(const std::string& script);

  PluginComponent& component_;
  int gui_;
  std::shared_ptr<Shared> shared_;
  std::thread events_;
  QWebEngineProfile* profile_ = nullptr;
  QWebEngineView* view_ = nullptr;
  PluginPageBridge* bridge_ = nullptr;
  std::atomic<bool> loaded_{false};
  bool closed_ = false;
  std::vector<std::string> refused_;
};

// The factory the registry uses to open component windows. It registers the page scheme too, so
// the program calls it before making its QApplication.
// owner gives the window the page windows belong to when one opens.
PluginWindowFactory PluginWebviewFactory(std::function<platform::ui::CWnd*()> owner = {});

// Tab, line breaks, quotes and backslash escaped for a JavaScript string.
std::string EscapeJsString(std::string_view text);
