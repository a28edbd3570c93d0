#pragma once
// The image-processing steps of host.images: each reads its settings table over the step's
// saved settings and runs the step's engine on a worker thread.

struct lua_State;
class PluginLuaHost;

int LuaCalibrate(lua_State* L, PluginLuaHost& host);
int LuaDebayer(lua_State* L, PluginLuaHost& host);
int LuaResize(lua_State* L, PluginLuaHost& host);
int LuaPlateSolve(lua_State* L, PluginLuaHost& host);
int LuaAlign(lua_State* L, PluginLuaHost& host);
int LuaDrizzle(lua_State* L, PluginLuaHost& host);
int LuaEvaluate(lua_State* L, PluginLuaHost& host);
int LuaInjectTargets(lua_State* L, PluginLuaHost& host);
int LuaShuffle(lua_State* L, PluginLuaHost& host);
int LuaMerge(lua_State* L, PluginLuaHost& host);
