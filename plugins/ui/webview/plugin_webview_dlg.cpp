/*
 * Shows a plug-in's page in a web view and connects it to the plug-in's Lua code. Page messages
 * arrive on the main thread and are queued; an event thread takes them one by one and runs the Lua
 * handlers. Whatever a handler wants from the page goes back as a task posted to the main thread,
 * where the view lives. The queue and closing flag sit in a shared block, so a late task can still
 * see that the window has closed. Close must end the thread before it deletes the view.
 */
#include "plugins/ui/webview/plugin_webview_dlg.h"

#include <QFile>
#include <QTimer>
#include <QUrl>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <chrono>
#include <filesystem>
#include <future>
#include <nlohmann/json.hpp>

#include "foundation/paths.h"
#include "platform/message_box.h"
#include "platform/messages.h"
#include "plugins/ui/webview/plugin_page_bridge.h"
#include "plugins/ui/webview/plugin_page_guard.h"
#include "plugins/ui/webview/plugin_page_scheme.h"
#include "plugins/ui/webview/web_engine_sandbox.h"

using namespace platform::ui;

namespace {

// Limits how long a Lua call waits for the page to answer a script.
constexpr int kDomTimeoutMs = 5000;
// How long a closing window lets its event thread finish on its own.
constexpr std::chrono::milliseconds kCloseGrace{500};

// Runs after qwebchannel.js in every document, before the page's own scripts.
constexpr const char* kBridgeScript = R"js(
(function () {
  if (window.vr) return;
  var listeners = {};
  var pending = [];
  var host = null;
  function send(m) { if (host) host.post(JSON.stringify(m)); else pending.push(m); }
  new QWebChannel(qt.webChannelTransport, function (channel) {
    host = channel.objects.vrHost;
    host.emitted.connect(function (json) {
      var d;
      try { d = JSON.parse(json); } catch (e) { return; }
      if (!d || d.type !== 'ui.emit') return;
      (listeners[d.event] || []).forEach(function (fn) { try { fn(d.payload); } catch (e) {} });
    });
    pending.forEach(send);
    pending = [];
  });
  window.vr = {
    on: function (ev, fn) { (listeners[ev] = listeners[ev] || []).push(fn); },
    emit: function (ev, payload) {
      send({type: 'ui.event', name: ev,
            payload: (payload === null || payload === undefined) ? null : payload});
    }
  };
})();
)js";

namespace fs = std::filesystem;

// Refuses every navigation that leaves the plug-in's folder.
class PluginPage : public QWebEnginePage {
 public:
  // Keeps only a reference, so the window must outlive the page; Close deletes the view, and the
  // page with it, while the window still exists.
  PluginPage(QWebEngineProfile* profile, CPluginWebviewDlg& window)
      : QWebEnginePage(profile), window_(window) {}

 protected:
  // A refused navigation joins the same list that the request guard fills.
  bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
    if (window_.MayNavigate(url.toString().toStdString())) return true;
    window_.OnRefused(url.toString().toStdString());
    return false;
  }

 private:
  CPluginWebviewDlg& window_;
};

}  // namespace

// Held through shared_ptr by the window, its thread and posted tasks, so it lasts as long as the
// last of them. The mutex covers the queue; the flags are atomic because they are also read
// without it.
struct CPluginWebviewDlg::Shared {
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<UiEvent> queue;
  std::atomic<bool> closing{false};
  std::atomic<bool> threadDone{false};
};

// Makes text fit inside a JavaScript literal in either kind of quotes. It goes through the input
// once, so the backslashes it adds are not escaped again: a"b becomes a\"b. Other bytes, UTF-8
// included, pass unchanged.
std::string EscapeJsString(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\'':
        out += "\\'";
        break;
      case '\\':
        out += "\\\\";
        break;
      default:
        out += c;
    }
  }
  return out;
}

CPluginWebviewDlg::CPluginWebviewDlg(PluginComponent& component, int gui, std::string placementKey,
                                     CWnd* owner)
    : CMyDialog(kPlacementVersion, kTemplate, owner),
      component_(component),
      gui_(gui),
      shared_(std::make_shared<Shared>()) {
  SetInstanceName(std::move(placementKey));
}

// Close comes first, while the members it uses are whole. If destroying the window calls it again
// through OnDestroy, closed_ makes that call do nothing.
CPluginWebviewDlg::~CPluginWebviewDlg() {
  Close();
  DestroyWindow();
}

void CPluginWebviewDlg::Open(std::string_view title) {
  // When the engine cannot start, the user sees the reason and no window is created.
  if (const std::string refusal = WebEngineStartRefusal(); !refusal.empty()) {
    platform::MessageBox({}, refusal, "Error", platform::MB_OK);
    return;
  }
  if (!IsCreated()) Create();
  SetWindowText(std::string(title.substr(0, 1023)));
  ShowWindow(SW_SHOW);
  if (IsInteractive()) SetForegroundWindow();
}

bool CPluginWebviewDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  // The event thread: page events run the component's Lua handlers here, one after another.
  std::shared_ptr<Shared> shared = shared_;
  // The thread uses this pointer without owning it; Close joins the thread, so the component must
  // live at least until then.
  PluginLuaHost* host = &component_.Host();
  events_ = std::thread([this, shared, host] {
    for (;;) {
      UiEvent event;
      {
        std::unique_lock lock(shared->mutex);
        shared->wake.wait(lock, [&] { return shared->closing || !shared->queue.empty(); });
        // Leaves only when the queue is empty, so events queued before closing still run: with two
        // waiting when closing is set, both are dispatched before the loop ends.
        if (shared->queue.empty()) break;
        event = std::move(shared->queue.front());
        shared->queue.pop_front();
      }
      // Dispatched with the lock released, so the main thread can queue further events while a
      // handler is busy.
      std::string error;
      if (!host->DispatchUiEvent(event.name, event.payload, error) && !error.empty())
        PostUiEmit("lua.error", nlohmann::json{{"message", error}}.dump());
    }
    // Set as the thread's last step, so that Close can watch for it while still serving the main
    // thread, instead of blocking in join.
    shared->threadDone = true;
  });

  CWnd* hostControl = GetDlgItem(kHost);
  QWidget* parent = hostControl ? hostControl->GetWidget() : nullptr;
  const std::string name = PluginPageStorageName(PluginFolder());
  const std::string storage = DataFolder() + "/webview_env/" + name;
  std::error_code ec;
  fs::create_directories(storage, ec);
  // Does nothing when the factory has registered the scheme already; it covers a window that was
  // constructed directly.
  RegisterPluginPageScheme();
  profile_ = new QWebEngineProfile(QString::fromStdString(name), parent);
  profile_->setPersistentStoragePath(QString::fromStdString(storage));
  // The root is the whole plug-in's folder, not this component's, so a page can also read files
  // shared between components.
  profile_->installUrlSchemeHandler(
      kPluginPageScheme,
      new PluginPageSchemeHandler(PluginFolder(), GetExeFolder() + "/000_misc/varnu-theme.css",
                                  profile_));
  profile_->setUrlRequestInterceptor(
      new PluginPageGuard([this](const std::string& url) { OnRefused(url); }, profile_));
  view_ = new QWebEngineView(parent);
  auto* page = new PluginPage(profile_, *this);
  // The page belongs to the view and is deleted with it. The profile must outlive its pages, which
  // is why Close deletes the view first.
  page->setParent(view_);
  view_->setPage(page);
  QWebEngineSettings* settings = page->settings();
  settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
  settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
  bridge_ = new PluginPageBridge(*this);
  bridge_->setParent(view_);
  auto* channel = new QWebChannel(page);
  channel->registerObject(QStringLiteral("vrHost"), bridge_);
  page->setWebChannel(channel);
  QFile channelJs(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
  QString source;
  // Joined in front of the bridge script below, which needs QWebChannel to be defined when it
  // runs.
  if (channelJs.open(QIODevice::ReadOnly)) source = QString::fromUtf8(channelJs.readAll());
  QWebEngineScript bridge;
  bridge.setName(QStringLiteral("vr-bridge"));
  bridge.setInjectionPoint(QWebEngineScript::DocumentCreation);
  // The main world is the one the page's own scripts run in; in an isolated world they would not
  // see window.vr.
  bridge.setWorldId(QWebEngineScript::MainWorld);
  bridge.setSourceCode(source + QString::fromUtf8(kBridgeScript));
  page->scripts().insert(bridge);
  QWebEngineScript theme;
  theme.setName(QStringLiteral("varnu-theme"));
  // Waits for the document, so the theme link goes to the end of the head, after the page's own
  // styles there, and wins over equally specific rules.
  theme.setInjectionPoint(QWebEngineScript::DocumentReady);
  theme.setWorldId(QWebEngineScript::MainWorld);
  const std::string themeUrl = PluginThemeUrl().toString().toStdString();
  theme.setSourceCode(QString::fromStdString(
      "document.documentElement.classList.add('varnu-theme');(function(){var o=document."
      "getElementById('varnu-theme-link');if(o)o.remove();var l=document.createElement('link');"
      "l.id='varnu-theme-link';l.rel='stylesheet';l.href='" +
      EscapeJsString(themeUrl) +
      "';var "
      "p=document.head||document.documentElement||document.body;if(p)p.appendChild(l);})();"));
  page->scripts().insert(theme);
  QObject::connect(page, &QWebEnginePage::loadFinished, view_, [this](bool ok) { loaded_ = ok; });
  if (parent) view_->resize(parent->size());

  // Bound before the script is loaded, since its top-level code may already call these functions.
  host->Bind({[this](const std::string& s, const std::string& p) { return DomGet(s, p); },
              [this](const std::string& s, const std::string& p, const std::string& v) {
                DomSet(s, p, v);
              },
              [this](const std::string& e, const std::string& p) { PostUiEmit(e, p); }});
  std::string error;
  if (!host->LoadPageScript(component_.PageScriptPath(), error))
    PostUiEmit("lua.error", nlohmann::json{{"message", error}}.dump());
  // Loaded last, when the guard, the channel and the Lua handlers are all in place for the page's
  // first request and event.
  view_->load(PluginPageUrl(PluginFolder(), component_.PagePath()));
  return true;
}

void CPluginWebviewDlg::OnSize(int type, int cx, int cy) {
  CMyDialog::OnSize(type, cx, cy);
  if (CWnd* hostControl = GetDlgItem(kHost)) {
    hostControl->MoveWindow(Rect{0, 0, cx, cy});
    // The view is null before OnInitDialog has made it and after Close.
    if (view_) view_->resize(cx, cy);
  }
}

void CPluginWebviewDlg::OnDestroy() {
  Close();
  CMyDialog::OnDestroy();
}

void CPluginWebviewDlg::Close() {
  if (closed_) return;
  closed_ = true;
  // The page's functions leave the host first, so no later call reaches this window.
  component_.Host().Unbind();
  {
    // Set under the lock although it is atomic: otherwise the thread could test its condition,
    // miss the change and go to sleep just after the notification.
    std::lock_guard lock(shared_->mutex);
    shared_->closing = true;
  }
  shared_->wake.notify_all();
  if (events_.joinable()) {
    // A handler may wait for the main thread: it is served meanwhile. What is queued runs
    // first; a handler still busy after the grace stops at the interrupt.
    std::shared_ptr<Shared> shared = shared_;
    const auto graceEnd = std::chrono::steady_clock::now() + kCloseGrace;
    // Joining at once could deadlock, because a handler in RunScript waits for work that only this
    // thread can do.
    platform::WaitUntil([shared, graceEnd] {
      return shared->threadDone || std::chrono::steady_clock::now() > graceEnd;
    });
    component_.Host().Interrupt();
    platform::WaitUntil([shared] { return shared->threadDone.load(); });
    // Resume follows the join, so the interrupt stays in force until no handler of this window can
    // be running.
    events_.join();
    component_.Host().Resume();
  }
  // The page before its profile.
  delete view_;
  view_ = nullptr;
  // The bridge was a child of the view and went with it, so only the pointer is cleared.
  bridge_ = nullptr;
  delete profile_;
  profile_ = nullptr;
}

// Checks closing under the same lock that Close sets it with, so nothing joins the queue after
// that point.
void CPluginWebviewDlg::EnqueueUiEvent(std::string name, std::string payload) {
  {
    std::lock_guard lock(shared_->mutex);
    if (shared_->closing) return;
    shared_->queue.push_back({std::move(name), std::move(payload)});
  }
  shared_->wake.notify_one();
}

// One level above the component's folder: for other/page it is other.
std::string CPluginWebviewDlg::PluginFolder() const {
  return GetDirectoryPart(component_.folder);
}

// Stricter than MayNavigate: the file must also lie in this component's ui folder. A page
// elsewhere in the plug-in's folder may be shown, but its messages are ignored.
bool CPluginWebviewDlg::IsOwnPage(const std::string& url) const {
  const std::string file = PluginPageFile(QUrl(QString::fromStdString(url)), PluginFolder());
  return !file.empty() && !CanonicalBelow(file, component_.folder + "/ui").empty();
}

bool CPluginWebviewDlg::MayNavigate(const std::string& url) const {
  return !PluginPageFile(QUrl(QString::fromStdString(url)), PluginFolder()).empty();
}

void CPluginWebviewDlg::OnRefused(const std::string& url) {
  // Keeps the first addresses and drops later ones, so a page that repeats refused requests cannot
  // make the list grow without end.
  if (refused_.size() < kRefusedKept) refused_.push_back(url);
}

void CPluginWebviewDlg::OnPageMessage(const std::string& json, const std::string& url) {
  if (!IsOwnPage(url)) return;
  // Parsing without exceptions gives a discarded value for bad text, which is not an object and so
  // ends here.
  const nlohmann::json m = nlohmann::json::parse(json, nullptr, false);
  if (!m.is_object()) return;
  const auto type = m.find("type");
  if (type == m.end() || !type->is_string() || *type != "ui.event") return;
  const auto name = m.find("name");
  const auto payload = m.find("payload");
  // A message without a payload field passes "{}" on, but vr.emit('run') sends an explicit null,
  // so Lua gets "null" in that case.
  EnqueueUiEvent(name != m.end() && name->is_string() ? name->get<std::string>() : "",
                 payload != m.end() ? payload->dump() : "{}");
}

void CPluginWebviewDlg::PostUiEmit(const std::string& event, const std::string& payload) {
  if (shared_->closing) return;
  nlohmann::json value = nlohmann::json::parse(payload, nullptr, false);
  // A payload that is not JSON travels as a text.
  if (value.is_discarded()) value = payload;
  const std::string text =
      nlohmann::json{{"type", "ui.emit"}, {"event", event}, {"payload", value}}.dump();
  std::shared_ptr<Shared> shared = shared_;
  PluginPageBridge* bridge = bridge_;
  // The bridge pointer is only used after closing has been tested. Close sets that flag before it
  // deletes the bridge, and both happen on the main thread, where this task runs too.
  platform::GetDispatcher()->Post([shared, bridge, text] {
    if (!shared->closing && bridge) bridge->Emit(QString::fromStdString(text));
  });
}

// Runs a script in the page and waits for its result as text. Closing, a timeout and a call from
// the main thread all give an empty string, so callers cannot tell these apart.
std::string CPluginWebviewDlg::RunScript(const std::string& script) {
  platform::Dispatcher* dispatcher = platform::GetDispatcher();
  // On the main thread the wait would block the very thread that has to deliver the answer. A page
  // script that reads the page while it is being loaded therefore gets an empty string.
  if (shared_->closing || !dispatcher || dispatcher->OnMainThread()) return {};
  // Shared with the callback, which may still deliver its result after this call has timed out and
  // returned.
  auto result = std::make_shared<std::promise<std::string>>();
  std::future<std::string> future = result->get_future();
  std::shared_ptr<Shared> shared = shared_;
  QWebEngineView* view = view_;
  dispatcher->Post([shared, view, script, result] {
    if (shared->closing || !view) return result->set_value({});
    view->page()->runJavaScript(QString::fromStdString(script), [result](const QVariant& v) {
      result->set_value(v.toString().toStdString());
    });
  });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDomTimeoutMs);
  while (std::chrono::steady_clock::now() < deadline) {
    // Waits in slices of 20 ms, so that closing is noticed long before the time limit.
    if (future.wait_for(std::chrono::milliseconds(20)) == std::future_status::ready)
      return future.get();
    if (shared_->closing) return {};
  }
  return {};
}

std::string CPluginWebviewDlg::DomGet(const std::string& selector, const std::string& property) {
  // JSON keeps the value's type on the way back: the text 5 arrives as "5" in quotes and is
  // unwrapped, while true stays true. A missing element gives null, and so an empty string.
  const std::string script = "JSON.stringify((function(){var e=document.querySelector(\"" +
                             EscapeJsString(selector) + "\");if(!e)return null;return e[\"" +
                             EscapeJsString(property) + "\"];})())";
  const std::string result = RunScript(script);
  const nlohmann::json value = nlohmann::json::parse(result, nullptr, false);
  if (value.is_discarded() || value.is_null()) return {};
  return value.is_string() ? value.get<std::string>() : value.dump();
}

void CPluginWebviewDlg::DomSet(const std::string& selector, const std::string& property,
                               const std::string& value) {
  const std::string s = EscapeJsString(selector), p = EscapeJsString(property),
                    v = EscapeJsString(value);
  // The three text properties take the value as it is, so "12" remains text. Others are tried as
  // JSON first: "true" for disabled becomes a boolean, while "red" does not parse and is set as
  // text.
  RunScript("JSON.stringify((function(){var e=document.querySelector(\"" + s +
            "\");if(!e)return false;var p=\"" + p + "\",v=\"" + v +
            "\";if(p==='value'||p==='textContent'||p==='innerText'){e[p]=v;}else{try{e[p]="
            "JSON.parse(v);}catch(x){e[p]=v;}}return true;})())");
}

PluginWindowFactory PluginWebviewFactory(std::function<platform::ui::CWnd*()> owner) {
  RegisterPluginPageScheme();
  // The owner is asked for at each opening, not when the factory is made; without an owner
  // function the window has none.
  return [owner = std::move(owner)](PluginComponent& component, int gui,
                                    std::string key) -> std::unique_ptr<PluginWindow> {
    return std::make_unique<CPluginWebviewDlg>(component, gui, std::move(key),
                                               owner ? owner() : nullptr);
  };
}
