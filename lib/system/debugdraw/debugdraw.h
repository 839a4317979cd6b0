// Debug drawing: lines and shapes drawn over the match for development. Not built yet: only
// the start-up, match-unload and shutdown steps exist (debugdraw_pending.cpp).
#pragma once

// The slot table is made at start-up, its shapes freed at each match unload and the table
// itself at shutdown. Each answers 1.
int DebugDrawInit(void);
int DebugDrawReleaseAll(void);
int DebugDrawShutdown(void);
