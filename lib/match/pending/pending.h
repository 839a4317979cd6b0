// Match engine services that are not built yet, as placeholders (match_pending.cpp): none
// at present.
#pragma once

struct S_GameEngine;
