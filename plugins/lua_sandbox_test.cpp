// What a hostile script may try against the host: each attempt must end in a Lua error with the
// program still running.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "plugins/lua_host.h"
#include "plugins/test_plugin_services.h"
#include "tests/test_support.h"

namespace {

class LuaSandboxTest : public ::testing::Test {
 protected:
  bool Run(const std::string& code) {
    const std::string path = dir.str() + "/s.lua";
    std::ofstream(path) << code;
    return host.RunScriptFile(path);
  }
  std::string Last() {
    auto lines = services.Lines();
    return lines.empty() ? "" : lines.back();
  }
  // Runs code in a protected call; its error text, or "no error".
  std::string ErrorOf(const std::string& code) {
    if (!Run("local ok, e = pcall(function() " + code +
             " end) host.log(ok and 'no error' or tostring(e))"))
      return "script failed: " + Last();
    return Last();
  }

  varnu::test::ScopedDataDir data;
  varnu::test::TempDir dir;
  TestPluginServices services;
  PluginLuaHost host{&services};
};

TEST_F(LuaSandboxTest, KeyValueHandlesCannotBeFreedOrForged) {
  struct Case {
    const char* code;
    const char* error;
  } cases[] = {
      {"CPluginKVP.__gc(1)", "attempt to call"},
      {"local h = host.kvp.load('x') getmetatable(h).__gc(h) h:set_string('k', 'v')",
       "attempt to index"},
      {"local h = host.kvp.load('x') CPluginKVP.__gc(h) h:save()", "attempt to call"},
      {"CPluginKVP.save(1)", "CPluginKVP expected"},
      {"host.kvp.load('x').get_int({}, 'k', 1)", "CPluginKVP expected"},
      {"setmetatable(host.kvp.load('x'), {})", "table expected"},
      // A finalizer that keeps a handle alive after the handle's own finalizer ran.
      {"(function() local t = setmetatable({}, {__gc = function(o) kept = o.h end}) "
       "t.h = host.kvp.load('x') end)() collectgarbage() collectgarbage() "
       "kept:set_string('k', 'v')",
       "CPluginKVP handle is closed"},
  };
  for (const Case& c : cases) {
    const std::string error = ErrorOf(c.code);
    EXPECT_NE(error.find(c.error), std::string::npos) << c.code << "\n" << error;
  }
  EXPECT_TRUE(
      Run("local h = host.kvp.load('x') h:set_int('n', 4) host.log(tostring(h:get_int('n', 0)))"));
  EXPECT_EQ(Last(), "4");
  EXPECT_EQ(ErrorOf("return getmetatable(host.kvp.load('x')) == false or error('visible')"),
            "no error");
}

TEST_F(LuaSandboxTest, DeepJsonIsRefusedAndTheAllowedDepthDecodes) {
  struct Case {
    int depth;
    const char* open;
    const char* close;
    const char* expected;
  } cases[] = {
      {200, "[", "]", "200"},
      {200, "{\"a\":", "}", "200"},
      {201, "[", "]", "json_decode: nesting too deep"},
      {1000, "[", "]", "json_decode: nesting too deep"},
      {1000, "{\"a\":", "}", "json_decode: nesting too deep"},
      {100000, "[", "]", "json_decode: nesting too deep"},
  };
  for (const Case& c : cases) {
    std::string text;
    for (int i = 0; i < c.depth; ++i) text += c.open;
    text += "1";
    for (int i = 0; i < c.depth; ++i) text += c.close;
    const std::string code = R"(
      local ok, v = pcall(host.json_decode, host.deep_text)
      if not ok then host.log(v) return end
      local d = 0
      while type(v) == 'table' do d = d + 1 v = v[1] or v.a end
      host.log(tostring(d)))";
    ASSERT_TRUE(Run("host.deep_text = '" + text + "'" + code)) << Last();
    EXPECT_EQ(Last(), c.expected) << c.depth << c.open;
  }
}

}  // namespace
