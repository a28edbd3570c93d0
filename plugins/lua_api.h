#pragma once
// The groups of the `host` table, each registered into the table on the top of the stack.

struct lua_State;
class PluginLuaHost;

void RegisterCoreApi(lua_State* L, PluginLuaHost& host);
void RegisterImagesApi(lua_State* L, PluginLuaHost& host);
void RegisterCobsLuaFunctions(lua_State* L, PluginLuaHost& host);
void RegisterTrackerApi(lua_State* L, PluginLuaHost& host);
void RegisterKvpApi(lua_State* L, PluginLuaHost& host);
void RegisterUiApi(lua_State* L, PluginLuaHost& host);

// Queues the callback with (ok, text) for the main thread.
class LuaRef;
#include <functional>
#include <memory>
#include <string>
void InvokeStepCallback(PluginLuaHost& host, std::shared_ptr<LuaRef> callback, bool ok,
                        std::string text);
// With a third value that third pushes (none when empty).
using LuaPush = std::function<void(lua_State*)>;
void InvokeStepCallback(PluginLuaHost& host, std::shared_ptr<LuaRef> callback, bool ok,
                        std::string text, LuaPush third);
