#pragma once
// A plug-in component with a page, in a folder of its own, for the page window's tests.

#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <filesystem>
#include <fstream>
#include <string>

#include "plugins/plugin.h"
#include "plugins/test_plugin_services.h"
#include "tests/test_support.h"

// The page script's answer as text; "(no answer)" when none came.
inline std::string Js(QWebEngineView* view, const std::string& script) {
  std::string out;
  bool done = false;
  view->page()->runJavaScript(QString::fromStdString(script), [&](const QVariant& v) {
    out = v.toString().toStdString();
    done = true;
  });
  if (!QTest::qWaitFor([&] { return done; }, 10000)) return "(no answer)";
  return out;
}

// The plug-in folder is dir/plug, the component dir/plug/page.
struct PageFixture {
  varnu::test::ScopedEnv noSandbox{"QTWEBENGINE_DISABLE_SANDBOX", "1"};
  varnu::test::ScopedDataDir data;
  varnu::test::TempDir dir;
  TestPluginServices services;
  CPlugin plugin;
  PluginComponent component{&services};

  PageFixture(const std::string& lua, const std::string& page) {
    component.folder = (dir.path() / "plug" / "page").string();
    std::filesystem::create_directories(component.folder + "/ui");
    std::filesystem::create_directories(component.folder + "/scripts");
    std::ofstream(component.folder + "/ui/index.html") << page;
    std::ofstream(component.folder + "/scripts/plugin.lua") << lua;
    component.owner = &plugin;
  }
};
