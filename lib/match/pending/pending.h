// Match engine services that are not built yet, as placeholders (match_pending.cpp):
// practice nets.
#pragma once

struct S_GameEngine;

// The practice-nets gauges, every frame in practice.
void PracticeUpdateGauges(void);
