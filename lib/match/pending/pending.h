// Match engine services that are not built yet, as placeholders (match_pending.cpp):
// practice nets, rain and covers.
#pragma once

struct S_GameEngine;

// The practice-nets gauges, every frame in practice.
void PracticeUpdateGauges(void);

// Rain ends at once and the lights get their colours back (also the match unload).
void RainFinish(S_GameEngine* psEngine);
// Destroys the covers model and its dictionary when they are loaded.
void CoversUnload(void);

// Practice nets: the coach is told how the stroke was chosen, and asked for a comment once
// it is over (the line numbers and speech streams, -1 for none; 1 when there is a comment).
struct S_BatsmanShot;
void PracticeSetShotChosen(void);
void PracticeSetShotDefaulted(void);
int PracticeCoachComment(int* piBatLine, int* piBatStream, int* piBowlLine, int* piBowlStream,
                         const S_BatsmanShot* psShot, int bLofted, int iTiming, int bHit,
                         int bTarget, int iBatsmanClass, int iStumpsClass, int iBand,
                         int iBowlerType);


// Covers and rain in the match render: the covers model when loaded; the rain's step and
// drawing while the Weather option is on.
void CoversRender(void);
void RainStep(S_GameEngine* psEngine);

// Practice nets: the settings reset and applied to the players at the over set-up, applied
// again at each ball, and the restart key, which sets up the next ball.
void PracticeReset(void);
void PracticeApplyToPlayers(void);
void PracticeRestart(void);
