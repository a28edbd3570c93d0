#pragma once
// A host over test services with a script file of its own: what the Lua tests share.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "plugins/lua_host.h"
#include "plugins/test_plugin_services.h"
#include "tests/test_support.h"

class LuaHostFixture : public ::testing::Test {
 protected:
  // Runs code as a script file; its host.log lines are the answer.
  bool Run(const std::string& code) {
    const std::string path = dir.str() + "/s.lua";
    std::ofstream(path) << code;
    return host.RunScriptFile(path);
  }
  std::string Last() {
    auto lines = services.Lines();
    return lines.empty() ? "" : lines.back();
  }

  varnu::test::ScopedDataDir data;
  varnu::test::TempDir dir;
  TestPluginServices services;
  PluginLuaHost host{&services};
};
